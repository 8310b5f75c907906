/*
 * Moves stats between one shared dictionary and the engine's key/value store. At start a key
 * absent from storage gets the stat's current value written; for a key present there, the stored
 * value is brought into the stat's form, read, checked and put into the dictionary. Afterwards a
 * coroutine repeatedly writes the dirty stats, flushes once and only then marks them clean. The
 * stat's kind picks the storage form in both directions, so the load switch, the save switch and
 * StorageForm must agree. The dictionary and the flush-failure flag are static state that
 * Initialize and ResetStaticState replace.
 */
#include "game/stats/PlayerStats.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <limits>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "coroutine/CoroutineController.h"
#include "engine/core/StaticFacades.h"
#include "engine/routine/Wait.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/StorageImage.h"
#include "engine/text/CultureInfo.h"
#include "engine/text/NumberFormatter.h"
#include "game/stats/BoolStat.h"
#include "game/stats/DateStat.h"
#include "game/stats/FloatStat.h"
#include "game/stats/IntStat.h"
#include "game/stats/InvalidCastException.h"
#include "game/stats/LongStat.h"
#include "game/stats/StringStat.h"

namespace MorStats {
namespace {

using Engine::Prefs;

// The stat under a key as the class its type promises; a stat claiming a type its class does not have is
// refused like any other wrong cast.
template <class S, class B>
S& As(B& stat, const std::string& key) {
  // Casting the address gives null on a mismatch instead of std::bad_cast, so the error can name
  // the key and type. S may be const, as in SaveToStorage.
  auto* typed = dynamic_cast<S*>(&stat);
  if (!typed)
    throw InvalidCastException("Stat " + key + " of type " + stat.GetStatType().Name() +
                               " is not of the class that holds it");
  return *typed;
}

// For log text only; storage keeps a bool as an int.
std::string BoolText(bool value) {
  return value ? "True" : "False";
}

std::string NumberText(int value) {
  return std::to_string(value);
}
// Also the storage form of 64-bit stats and date ticks, so its output must stay readable by
// ParseInt64.
std::string NumberText(std::int64_t value) {
  return std::to_string(value);
}
std::string NumberText(float value) {
  return Engine::NumberFormatter::FormatSingle(value);
}

// Decimal text of a 64-bit integer as written by SaveToStorage; nullopt for anything else.
std::optional<std::int64_t> ParseInt64(const std::string& text) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  if (text.empty()) return std::nullopt;
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be used up: "12a" stops at the 'a' and is refused, as is
  // 9223372036854775808, which overflows.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// The stored value under key as T. A value of another storage type reads as the fallback (the stat's value
// so far), as does 64-bit text that is not a number, with a warning and *unreadable set.
template <class T>
T LoadValueFromStorage(const std::string& key, T fallback, bool* unreadable = nullptr) {
  if constexpr (std::is_same_v<T, int>) {
    return Prefs::GetInt(key, fallback);
  } else if constexpr (std::is_same_v<T, float>) {
    return Prefs::GetFloat(key, fallback);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return Prefs::GetString(key, fallback);
  } else if constexpr (std::is_same_v<T, bool>) {
    // Any nonzero int reads as true, not just 1.
    return Prefs::GetInt(key, fallback ? 1 : 0) != 0;
  } else if constexpr (std::is_same_v<T, std::int64_t>) {
    // The fallback is passed as text, so when it comes back it parses to the same number and
    // raises no warning.
    std::string text = Prefs::GetString(key, NumberText(fallback));
    if (std::optional<std::int64_t> value = ParseInt64(text)) return *value;
    PlayerStats::Log().Warning("Stored value \"" + text + "\" with Key " + key +
                                   " is not a 64-bit integer; keeping " + NumberText(fallback),
                               "PopulateFromStorage");
    if (unreadable) *unreadable = true;
    return fallback;
  } else {
    throw InvalidCastException("Values of type " + StatType::Of<T>().Name() + " are not kept in storage");
  }
}

// A loaded value outside the stat's bounds (written by something else) is clamped: values such as a level
// 0 would break index arithmetic later. The stat is then dirty, so the next save corrects storage.
template <class S, class T>
std::shared_ptr<S> MakeBounded(const RangeStat<T>& old, T loaded, const std::string& key) {
  // With bounds [1, 50], a loaded 0 becomes 1: the new stat holds 1, the warning names both
  // numbers and the stat is marked dirty. The bounds come from the old stat, since storage holds
  // only the value.
  T clamped = old.Clamp(loaded);
  auto stat = std::make_shared<S>(old.Min(), old.Max(), clamped);
  if (!(clamped == loaded)) {
    PlayerStats::Log().Warning("Stored value " + NumberText(loaded) + " with Key " + key + " is outside [" +
                                   NumberText(old.Min()) + ", " + NumberText(old.Max()) + "]; clamped to " +
                                   NumberText(clamped),
                               "PopulateFromStorage");
    stat->SetIsDirty(true);
  }
  return stat;
}

using StoredValue = Engine::StorageImage::Value;

// Which alternative of a stored value a stat kind is kept as: int, float or text.
std::size_t StorageForm(StatKind kind) {
  // The results are compared with StoredValue::index(), so they must follow the order of the
  // variant's alternatives. Other also lands on 2, which is why RepairStoredForm rules that kind
  // out first.
  switch (kind) {
    case StatKind::Int:
    case StatKind::Bool:
      return 0;
    case StatKind::Float:
      return 1;
    default:
      return 2;
  }
}

const char* FormName(std::size_t form) {
  return form == 0 ? "an int" : form == 1 ? "a float" : "text";
}

// Text is quoted so that a log line tells the text "4" from the number 4.
std::string StoredText(const StoredValue& value) {
  if (const int* i = std::get_if<int>(&value)) return NumberText(*i);
  if (const float* f = std::get_if<float>(&value)) return NumberText(*f);
  return "\"" + std::get<std::string>(value) + "\"";
}

// The float as an I when it is a whole number within I's range; nullopt otherwise.
template <class I>
std::optional<I> WholeNumber(float value) {
  // Every float is exact as a double, so the checks below lose nothing.
  const double v = value;
  if (!std::isfinite(v) || v != std::trunc(v)) return std::nullopt;
  // The upper limit is the negated minimum because the maximum itself may round up: for 64 bits it
  // would become 2^63, one too many. For int, 2147483648 is refused here, before a cast that would
  // be undefined.
  if (v < static_cast<double>(std::numeric_limits<I>::min()) ||
      v >= -static_cast<double>(std::numeric_limits<I>::min()))
    return std::nullopt;
  return static_cast<I>(v);
}

// The stored value in the storage form of `kind`, when it converts without loss: the text "4" or the
// float 4 for an int, "True" or "False" for a bool, an int a float holds exactly, a whole number for a
// text-kept 64-bit stat.
std::optional<StoredValue> ConvertExactly(const StoredValue& stored, StatKind kind) {
  const std::size_t form = StorageForm(kind);
  if (stored.index() == form) return stored;
  if (const int* i = std::get_if<int>(&stored)) {
    if (form == 1) {
      const float f = static_cast<float>(*i);
      // Compared as doubles, which hold every int exactly: 16777216 passes, while 16777217 rounds
      // to 16777216 as a float and is refused. Casting the float back to int could overflow near
      // the int maximum.
      if (static_cast<double>(f) == static_cast<double>(*i)) return f;
      return std::nullopt;
    }
    // Reached for every text-kept kind, so an int 5 becomes "5" for a string stat as well as for a
    // 64-bit one.
    return NumberText(*i);
  }
  if (const float* f = std::get_if<float>(&stored)) {
    if (form == 0) {
      if (std::optional<int> whole = WholeNumber<int>(*f)) return *whole;
    } else if (kind == StatKind::Long || kind == StatKind::DateTime) {
      if (std::optional<std::int64_t> whole = WholeNumber<std::int64_t>(*f)) return NumberText(*whole);
    }
    return std::nullopt;
  }
  const std::string& text = std::get<std::string>(stored);
  if (form == 0) {
    // Bool text other than these two words goes on to the integer parse, so "1" and "0" convert
    // too.
    if (kind == StatKind::Bool && (text == "True" || text == "False")) return text == "True" ? 1 : 0;
    std::optional<std::int64_t> whole = ParseInt64(text);
    // The text is parsed as 64 bits first, so 3000000000 is recognised as a number and then
    // refused for not fitting an int.
    if (whole && *whole >= std::numeric_limits<int>::min() && *whole <= std::numeric_limits<int>::max())
      return static_cast<int>(*whole);
    return std::nullopt;
  }
  // Only text meant for a float stat gets this far: equal forms returned at the top and the int
  // form just above.
  float value = 0.0f;
  if (text.empty()) return std::nullopt;
#if defined(__cpp_lib_to_chars)
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars accepts "inf" and "nan", hence the finite check.
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
#else
  // Standard libraries without floating from_chars (the web build's) know only the "C" locale, so strtof
  // reads a '.' there as from_chars does; what only strtof takes (spaces, '+', hex) is refused first.
  const char first = text[0];
  if (!(std::isdigit(static_cast<unsigned char>(first)) || first == '-' || first == '.') ||
      text.find_first_of("xX") != std::string::npos)
    return std::nullopt;
  char* end = nullptr;
  // strtof sets errno on a range error but never clears it, so an old value would look like a
  // failure.
  errno = 0;
  value = std::strtof(text.c_str(), &end);
  if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
#endif
  return value;
}

// Exactly one of the three tests matches, so the value keeps the type it has in the variant.
void Store(const std::string& key, const StoredValue& value) {
  if (const int* i = std::get_if<int>(&value)) Prefs::SetInt(key, *i);
  if (const float* f = std::get_if<float>(&value)) Prefs::SetFloat(key, *f);
  if (const std::string* t = std::get_if<std::string>(&value)) Prefs::SetString(key, *t);
}

// A value stored in another form than its stat's (written by something else): converted when that loses
// nothing, with a warning; otherwise kept aside under key + ".corrupt" with an error, and the stat's value
// so far is used. True in both cases: the stat is then dirty, so the next save rewrites storage.
bool RepairStoredForm(const std::string& key, const BaseStat& stat) {
  // Must run before the value is read. Take an int stat whose key holds the text "4": index 2
  // differs from form 0, the text converts to 4, and the int 4 is stored in its place for
  // LoadValueFromStorage to find.
  std::optional<StoredValue> stored = Prefs::GetValue(key);
  const StatKind kind = stat.GetStatType().Kind();
  const std::size_t form = StorageForm(kind);
  if (!stored || kind == StatKind::Other || stored->index() == form) return false;
  const std::string was =
      "Stored value " + StoredText(*stored) + " with Key " + key + " is " + FormName(stored->index());
  if (std::optional<StoredValue> converted = ConvertExactly(*stored, kind)) {
    PlayerStats::Log().Warning(was + ", not " + FormName(form) + "; read as " + StoredText(*converted),
                               "PopulateFromStorage");
    Store(key, *converted);
    return true;
  }
  const std::string aside = key + ".corrupt";
  PlayerStats::Log().Error(was + " and cannot be read as " + FormName(form) + "; kept it under \"" + aside +
                               "\" and using " + stat.ValueText(),
                           "PopulateFromStorage");
  // The key itself still holds the unusable value, so the read that follows gives the fallback.
  // The copy has to be made now, because the next save overwrites the key. A later unreadable
  // value under the same key replaces this copy.
  Store(aside, *stored);
  return true;
}

// Throws before anything is written; SaveToStorage catches the exception and logs its text as the
// reason. Numeric stats pass null, as only their key can hold bad text.
void RequireStorable(const std::string& key, const std::string* text) {
  if (!Prefs::Bound()) throw std::runtime_error("no key/value store is bound");
  if (!Engine::StorageImage::IsValidUtf8(key)) throw std::runtime_error("the key is not valid UTF-8");
  if (text && !Engine::StorageImage::IsValidUtf8(*text))
    throw std::runtime_error("the text is not valid UTF-8");
}

// Saves first and waits afterwards, so the period runs from the end of one save to the start of
// the next. The loop has no end of its own.
Engine::Routine SaveLoop(int waitTime) {
  while (true) {
    (void)PlayerStats::SaveDirtyStats();
    co_yield Engine::Wait::Realtime(static_cast<float>(waitTime));
  }
}

// Whether the last flush failed, so a lasting failure is reported once, not every period.
bool saveFailing = false;

}  // namespace

// Built on first use, so it is ready even for code that runs during static initialization. The
// non-const reference lets Initialize and ResetStaticState swap the whole dictionary.
std::shared_ptr<StatDictionary>& PlayerStats::Dictionary() {
  static std::shared_ptr<StatDictionary> stats = std::make_shared<StatDictionary>();
  return stats;
}

const std::shared_ptr<StatDictionary>& PlayerStats::Stats() {
  return Dictionary();
}

ZelkoLog::ZelLog& PlayerStats::Log() {
  static ZelkoLog::ZelLog log("PlayerStats", ZelkoLog::DebugLevels::Info);
  return log;
}

bool PlayerStats::HasStat(std::string_view key) {
  return Stats()->ContainsKey(key);
}

void PlayerStats::Initialize(std::shared_ptr<StatDictionary> stats) {
  Dictionary() = stats ? std::move(stats) : std::make_shared<StatDictionary>();
  saveFailing = false;
  const StatDictionary& dictionary = *Dictionary();
  // Walking by index stays valid while PopulateFromStorage swaps stats, because Set replaces an
  // existing key in place and the count does not change.
  for (std::size_t i = 0; i < dictionary.Count(); ++i) {
    const std::string key = dictionary.EntryAt(i).first;
    if (!Prefs::HasKey(key)) {
      (void)SaveToStorage(key, dictionary.EntryAt(i).second->GetStatType());
    } else {
      PopulateFromStorage(key);
    }
  }
  // Started last, so the first pass sees loaded values. An exception from the loop above leaves
  // later keys unloaded and no save loop running.
  ZelkoCoroutine::CoroutineController::StartCoroutine(SavePlayerStatsCoroutine(SavePeriodSeconds), false, {});
}

Engine::Routine PlayerStats::SavePlayerStatsCoroutine(int waitTime) {
  return SaveLoop(waitTime).Named(SaveRoutineName);
}

void PlayerStats::PopulateFromStorage(const std::string& key) {
  StatDictionary& stats = *Dictionary();
  // A copy of the pointer, not a reference into the dictionary: it keeps the old stat alive after
  // Set drops it.
  const std::shared_ptr<BaseStat> old = stats.At(key);
  const StatType type = old->GetStatType();
  Log().Debug("Populating " + key, "");

  const bool repaired = RepairStoredForm(key, *old);
  std::shared_ptr<BaseStat> loaded;
  bool lowerCaseKey = false;
  switch (type.Kind()) {
    case StatKind::Int: {
      const auto& stat = As<IntStat>(*old, key);
      int v = LoadValueFromStorage<int>(key, stat.Current());
      loaded = MakeBounded<IntStat>(stat, v, key);
      break;
    }
    case StatKind::Float: {
      const auto& stat = As<FloatStat>(*old, key);
      float v = LoadValueFromStorage<float>(key, stat.Current());
      // NaN has to be caught before MakeBounded: it compares false with both bounds, so Clamp
      // would let it through.
      bool unreadable = std::isnan(v);
      if (unreadable) {
        Log().Warning("Stored value NaN with Key " + key + " is not a number; keeping " + stat.ValueText(),
                      "PopulateFromStorage");
        v = stat.Current();
      }
      loaded = MakeBounded<FloatStat>(stat, v, key);
      if (unreadable) loaded->SetIsDirty(true);
      break;
    }
    case StatKind::String: {
      const auto& stat = As<StringStat>(*old, key);
      loaded = std::make_shared<StringStat>(LoadValueFromStorage<std::string>(key, stat.Current()));
      break;
    }
    // These kinds are rebuilt inside the existing object, so holders of that stat keep seeing the
    // current one. With loaded equal to old, the Set below is skipped.
    case StatKind::ObservableList:
    case StatKind::ObservableDict:
    case StatKind::ObservableModel: {
      auto& stat = As<StringStat>(*old, key);
      stat.Reconstruct(LoadValueFromStorage<std::string>(key, stat.Current()));
      loaded = old;
      break;
    }
    case StatKind::Bool: {
      const auto& stat = As<BoolStat>(*old, key);
      loaded = std::make_shared<BoolStat>(LoadValueFromStorage<bool>(key, stat.Current()));
      break;
    }
    case StatKind::Long: {
      const auto& stat = As<LongStat>(*old, key);
      bool unreadable = false;
      std::int64_t v = LoadValueFromStorage<std::int64_t>(key, stat.Current(), &unreadable);
      loaded = MakeBounded<LongStat>(stat, v, key);
      // The kept value is inside the bounds as a rule, so MakeBounded alone would not mark the
      // stat and the bad text would stay in storage.
      if (unreadable) loaded->SetIsDirty(true);
      lowerCaseKey = true;
      break;
    }
    case StatKind::DateTime: {
      const auto& stat = As<DateStat>(*old, key);
      bool unreadable = false;
      std::int64_t ticks = LoadValueFromStorage<std::int64_t>(key, stat.Current().Ticks(), &unreadable);
      auto date = std::make_shared<DateStat>(ticks);
      if (unreadable) date->SetIsDirty(true);
      // Differing ticks mean the DateStat did not take the stored number as it was; the dirty mark
      // makes the next save store the date actually held.
      if (date->Current().Ticks() != ticks) {
        Log().Warning("Stored value " + NumberText(ticks) + " with Key " + key +
                          " is outside the representable dates; clamped to " + date->ValueText(),
                      "PopulateFromStorage");
        date->SetIsDirty(true);
      }
      loaded = date;
      lowerCaseKey = true;
      break;
    }
    default:
      throw InvalidCastException("Wrong Type " + type.Name() + " in default player data dictionary ");
  }

  // Set on the finished stat, since the switch may have created a new object.
  if (repaired) loaded->SetIsDirty(true);
  if (loaded != old) stats.Set(key, loaded);
  Log().Debug("Value " + loaded->ValueText() + (lowerCaseKey ? " with key " : " with Key ") + key + " Loaded",
              "PopulateFromStorage");
}

bool PlayerStats::SaveToStorage(const std::string& key, const StatType& type) {
  try {
    // Looked up inside the try, so a missing key becomes a warning and false like any other
    // failure. Neither the dirty flag nor the flush is handled here; both belong to
    // SaveDirtyStats.
    const BaseStat& stat = (*Dictionary())[key];
    std::string valueText;
    switch (type.Kind()) {
      case StatKind::Int: {
        int v = stat.Get<int>();
        // Get comes first and the storable check second, so a wrong type or an unusable key throws
        // before the store is touched. The other cases keep the same order.
        RequireStorable(key, nullptr);
        Prefs::SetInt(key, v);
        valueText = std::to_string(v);
        break;
      }
      case StatKind::Float: {
        float v = stat.Get<float>();
        RequireStorable(key, nullptr);
        Prefs::SetFloat(key, v);
        valueText = Engine::NumberFormatter::FormatSingle(v);
        break;
      }
      case StatKind::String: {
        std::string v = stat.Get<std::string>();
        RequireStorable(key, &v);
        Prefs::SetString(key, v);
        valueText = v;
        break;
      }
      case StatKind::Bool: {
        bool v = stat.Get<bool>();
        RequireStorable(key, nullptr);
        Prefs::SetInt(key, v ? 1 : 0);
        valueText = BoolText(v);
        break;
      }
      case StatKind::Long: {
        std::int64_t v = stat.Get<std::int64_t>();
        RequireStorable(key, nullptr);
        Prefs::SetString(key, NumberText(v));
        valueText = NumberText(v);
        break;
      }
      case StatKind::ObservableList:
      case StatKind::ObservableDict:
      case StatKind::ObservableModel: {
        const auto& text = As<const StringStat>(stat, key).Current();
        RequireStorable(key, &text);
        Prefs::SetString(key, text);
        // Returns early, so the contents of these kinds are not logged.
        return true;
      }
      case StatKind::DateTime: {
        DateTime v = stat.Get<DateTime>();
        RequireStorable(key, nullptr);
        // Ticks go to storage while the log gets the readable date.
        Prefs::SetString(key, NumberText(v.Ticks()));
        valueText = v.ToString();
        break;
      }
      default:
        throw InvalidCastException("Unsupported stat type " + type.Name());
    }
    Log().Debug("Value " + valueText + " with Key " + key + " Saved", "SaveToStorage");
    return true;
  } catch (const std::exception& e) {
    Log().Warning(key + " can not be represented as string with current language info. Culture: " +
                      Engine::CultureInfo::Current().Name() + " (" + e.what() + ")",
                  "");
  } catch (...) {
    Log().Warning(key + " can not be represented as string with current language info. Culture: " +
                      Engine::CultureInfo::Current().Name() + " (unknown error)",
                  "");
  }
  return false;
}

bool PlayerStats::SaveDirtyStats() {
  // A copy, so that handlers run by the writes cannot change what this pass walks.
  std::vector<StatDictionary::Entry> entries(Dictionary()->begin(), Dictionary()->end());
  // Points into entries, which must not change size while these pointers are in use.
  std::vector<const StatDictionary::Entry*> written;
  bool allWritten = true;
  for (const StatDictionary::Entry& entry : entries) {
    if (!entry.second->IsDirty()) continue;
    if (SaveToStorage(entry.first, entry.second->GetStatType())) {
      written.push_back(&entry);
    } else {
      // One failing stat does not stop the rest: with three dirty and one refused, the other two
      // are still flushed and cleaned, and the result is false.
      allWritten = false;
    }
  }
  // Nothing written means no flush: true when no stat was dirty, false when every dirty one
  // failed.
  if (written.empty()) return allWritten;

  if (!Prefs::Save()) {
    if (!saveFailing) {
      std::string keys;
      for (const StatDictionary::Entry* entry : written) keys += (keys.empty() ? "" : ", ") + entry->first;
      Log().Error("The key/value store could not write to persistent storage (its error says why); " +
                      std::to_string(written.size()) + " stat(s) stay dirty and are retried: " + keys,
                  "SaveDirtyStats");
    }
    saveFailing = true;
    return false;
  }
  // A successful flush rearms the error, so the next failure is logged again.
  saveFailing = false;
  for (const StatDictionary::Entry* entry : written) {
    // Cleared only after the flush; clearing it at the write would lose the retry when the flush
    // fails.
    entry->second->SetIsDirty(false);
    Log().Debug(" " + entry->first + " stat saved as " + entry->second->GetStatType().Name(),
                "SaveTimerCoroutine");
  }
  return allWritten;
}

// Does not stop the save loop; a loop still running finds an empty dictionary and writes nothing.
void PlayerStats::ResetStaticState() {
  Dictionary() = std::make_shared<StatDictionary>();
  saveFailing = false;
}

namespace {

// A new game adopts its dictionary again (Initialize).
const Engine::StaticFacades::Registrar playerStatsRegistrar("PlayerStats",
                                                            [] { PlayerStats::ResetStaticState(); });

}  // namespace

}  // namespace MorStats
