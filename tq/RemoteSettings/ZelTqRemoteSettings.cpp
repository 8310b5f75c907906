/*
 * Serves remote settings from the JSON text the server sends, or from the copy kept in Prefs when
 * the server cannot be reached or sends nothing usable. The constructor listens to ZelTq;
 * whichever event comes first leads either to MorTqOnInitialized or to InitializeOffline, and both
 * end in SetRemoteSettingsReceived. The parsed object is static, so it is shared by all instances
 * until ResetStaticState drops it. The getters go through Lookup, which finds nothing until
 * settings have been received, and then convert the value found to the type asked for.
 */
#include "tq/RemoteSettings/ZelTqRemoteSettings.h"

#include <cmath>
#include <limits>

#include "engine/core/StaticFacades.h"
#include "engine/storage/Prefs.h"
#include "engine/text/CultureInfo.h"
#include "engine/text/NumberParser.h"
#include "engine/text/Rounding.h"
#include "utils/Json.h"

namespace ZelkoTQ::RemoteSettings {
namespace {

// Only text is lowered, so word must be given in lower case.
bool EqualsIgnoringCase(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
  return true;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// The platform's general value conversions of a list element.
std::optional<int> ToInt(const ZelkoUtils::JsonValue& value) {
  double number = 0.0;
  if (value.IsInteger()) {
    number = static_cast<double>(value.AsInteger());
  } else if (value.IsDouble()) {
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    number = Engine::Rounding::HalfToEven(value.AsDouble());
  } else if (value.IsBool()) {
    return value.AsBool() ? 1 : 0;
  } else if (value.IsString()) {
    return Engine::NumberParser::ParseInt32(value.AsString(), Engine::CultureInfo::Current());
  } else {
    return std::nullopt;
  }
  // The range is checked first because casting a double that does not fit an int is undefined
  // behaviour.
  if (!std::isfinite(number) || number < std::numeric_limits<int>::min() ||
      number > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(number);
}

std::optional<float> ToFloat(const ZelkoUtils::JsonValue& value) {
  double number = 0.0;
  if (value.IsInteger()) {
    number = static_cast<double>(value.AsInteger());
  } else if (value.IsDouble()) {
    number = value.AsDouble();
  } else if (value.IsBool()) {
    return value.AsBool() ? 1.0f : 0.0f;
  } else if (value.IsString()) {
    return Engine::NumberParser::ParseSingle(value.AsString(), Engine::CultureInfo::Current());
  } else {
    return std::nullopt;
  }
  // The limit applies to the double, before narrowing: 1e39 is refused, as it is beyond the
  // largest float.
  if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(number);
}

std::optional<std::string> ToString(const ZelkoUtils::JsonValue& value) {
  // Null elements are dropped from a list; numbers and other values are kept as their text.
  if (value.IsNull()) return std::nullopt;
  return value.ToText();
}

}  // namespace

ZelTqRemoteSettings::ZelTqRemoteSettings() {
  _initializedToken = ZelTq::Initialized.Add(
      [this](const ZelTq::Parameters& parameters, const ZelTqGameSettings& gameSettings) {
        MorTqOnInitialized(parameters, gameSettings);
      });
  _statusToken =
      ZelTq::StatusChanged.Add([this](ZelTq::InitializationStatus status) { MorTqOnStatusChanged(status); });
  // These flags record which tokens are still registered, so that the handlers and the destructor
  // remove each one once.
  _listeningToInitialized = _listeningToStatus = true;
}

ZelTqRemoteSettings::~ZelTqRemoteSettings() {
  if (_listeningToInitialized) ZelTq::Initialized.Remove(_initializedToken);
  if (_listeningToStatus) ZelTq::StatusChanged.Remove(_statusToken);
}

// The empty object is static so that the returned reference stays valid when nothing has been
// read. A reference to real settings lasts only while _settings, or another owner, holds that
// object.
const ZelkoUtils::JsonObject& ZelTqRemoteSettings::Settings() {
  static const ZelkoUtils::JsonObject empty;
  return _settings ? *_settings : empty;
}

void ZelTqRemoteSettings::ResetStaticState() {
  _settings.reset();
}

// Gives nullopt for text whose top level is not an object, such as a list or a bare number, so
// that callers can keep what they had.
std::optional<ZelkoUtils::JsonObject> ZelTqRemoteSettings::ReadSettings(const std::string& text) {
  const ZelkoUtils::JsonValue value = ZelkoUtils::Json::Deserialize(text);
  if (!value.IsObject()) return std::nullopt;
  return value.AsObject();
}

void ZelTqRemoteSettings::MorTqOnInitialized(const ZelTq::Parameters& parameters, const ZelTqGameSettings&) {
  // Initialization settles the matter, so both subscriptions end here; a later status change must
  // not replace the server's settings with the stored copy.
  if (_listeningToInitialized) ZelTq::Initialized.Remove(_initializedToken);
  if (_listeningToStatus) ZelTq::StatusChanged.Remove(_statusToken);
  _listeningToInitialized = _listeningToStatus = false;
  const ZelkoUtils::JsonValue* member = parameters.Find(RemoteSettingsKey);
  if (member == nullptr) {
    Log.Debug("Server did NOT return any RemoteSettings");
    InitializeOffline();
    return;
  }
  std::optional<ZelkoUtils::JsonObject> settings;
  if (member->IsString()) settings = ReadSettings(member->AsString());
  if (!settings) {
    // Not stored: the stored copy (or the defaults) stays in force.
    Log.Error("The server's RemoteSettings are not the text of a JSON object; they are ignored");
    InitializeOffline();
    return;
  }
  // The settings are put in place before SetRemoteSettingsReceived, which raises its event at
  // once: listeners read their values from here during that call.
  _settings = std::make_shared<const ZelkoUtils::JsonObject>(std::move(*settings));
  // Keeps the server's text unchanged, and only after it has parsed, so a bad reply does not
  // overwrite the last good copy that InitializeOffline reads.
  Engine::Prefs::SetString(RemoteSettingsKey, member->AsString());
  SetRemoteSettingsReceived(true);
}

void ZelTqRemoteSettings::MorTqOnStatusChanged(ZelTq::InitializationStatus status) {
  if (status != ZelTq::InitializationStatus::WaitingToConnectInternet &&
      status != ZelTq::InitializationStatus::Failed)
    return;
  // Only the status subscription ends. Initialized stays connected, so if the connection succeeds
  // later, MorTqOnInitialized can still bring in the server's settings and announce them a second
  // time.
  if (_listeningToStatus) ZelTq::StatusChanged.Remove(_statusToken);
  _listeningToStatus = false;
  InitializeOffline();
}

// Success here means that a stored copy was read. With none, or an unreadable one, the false
// passed on keeps Lookup returning null, and the getters answer with their callers' defaults.
void ZelTqRemoteSettings::InitializeOffline() {
  bool isSuccess = false;
  if (Engine::Prefs::HasKey(RemoteSettingsKey)) {
    if (std::optional<ZelkoUtils::JsonObject> stored =
            ReadSettings(Engine::Prefs::GetString(RemoteSettingsKey))) {
      _settings = std::make_shared<const ZelkoUtils::JsonObject>(std::move(*stored));
      isSuccess = true;
    } else {
      Log.Error("The stored RemoteSettings are not the text of a JSON object; the defaults apply");
    }
  }
  SetRemoteSettingsReceived(isSuccess);
}

// Null means either that no settings have been received, which is logged as an error, or that the
// key is absent, which is not. The pointer leads into the shared settings object, so use it before
// the settings are replaced.
const ZelkoUtils::JsonValue* ZelTqRemoteSettings::Lookup(const std::string& key) {
  if (!IsRemoteSettingsReceived) {
    Log.Error("MorRemoteSettings did NOT received!");
    return nullptr;
  }
  return Settings().Find(key);
}

bool ZelTqRemoteSettings::HasKey(const std::string& key) {
  return Lookup(key) != nullptr;
}

int ZelTqRemoteSettings::GetInt(const std::string& key, int defaultValue) {
  const ZelkoUtils::JsonValue* value = Lookup(key);
  if (value == nullptr) return defaultValue;
  // Going through text lets the number 5 and the string "5" both give 5. The default covers only a
  // missing value: text that does not parse gives 0.
  return Engine::NumberParser::ParseInt32(value->ToText(), Engine::CultureInfo::Current()).value_or(0);
}

float ZelTqRemoteSettings::GetFloat(const std::string& key, float defaultValue) {
  const ZelkoUtils::JsonValue* value = Lookup(key);
  if (value == nullptr) return defaultValue;
  return Engine::NumberParser::ParseSingle(value->ToText(), Engine::CultureInfo::Current()).value_or(0.0f);
}

bool ZelTqRemoteSettings::GetBool(const std::string& key, bool defaultValue) {
  const ZelkoUtils::JsonValue* value = Lookup(key);
  if (value == nullptr) return defaultValue;
  // Kept in a local because Trim returns a view into it, not a copy.
  const std::string text = value->ToText();
  // Case and surrounding blanks do not matter, so " TRUE " is true; any other text, "1" included,
  // is false and does not fall back to the default.
  return EqualsIgnoringCase(Trim(text), "true");
}

std::string ZelTqRemoteSettings::GetString(const std::string& key, std::string defaultValue) {
  const ZelkoUtils::JsonValue* value = Lookup(key);
  if (value == nullptr) return defaultValue;
  return value->ToText();
}

ZelkoUtils::JsonObject ZelTqRemoteSettings::GetObject(const std::string& key,
                                                      const ZelkoUtils::JsonObject& defaultValue) {
  const ZelkoUtils::JsonValue* value = Lookup(key);
  // Unlike the number getters, a value of the wrong kind also yields the default.
  if (value == nullptr || !value->IsObject()) return defaultValue;
  return value->AsObject();
}

// Shared by the three GetArray overloads, which differ only in the converter. Elements that do not
// convert are skipped, not replaced, so positions can shift: [1, null, 3] read as ints gives [1,
// 3].
template <class T, class Convert>
std::vector<T> ConvertList(ZelkoLog::ZelLog& log, const ZelkoUtils::JsonValue* value,
                           const std::vector<T>& defaultValue, Convert convert) {
  if (value == nullptr) return defaultValue;
  if (!value->IsArray()) {
    log.Error("Incoming object is NOT list!!!!");
    return defaultValue;
  }
  std::vector<T> list;
  for (const ZelkoUtils::JsonValue& element : value->AsArray())
    if (std::optional<T> converted = convert(element)) list.push_back(*converted);
  // An empty list in the settings therefore also gives the default; a caller cannot tell it from a
  // list in which nothing converted.
  return list.empty() ? defaultValue : list;
}

std::vector<int> ZelTqRemoteSettings::GetArray(const std::string& key, const std::vector<int>& defaultValue) {
  return ConvertList(Log, Lookup(key), defaultValue, ToInt);
}

std::vector<float> ZelTqRemoteSettings::GetArray(const std::string& key,
                                                 const std::vector<float>& defaultValue) {
  return ConvertList(Log, Lookup(key), defaultValue, ToFloat);
}

std::vector<std::string> ZelTqRemoteSettings::GetArray(const std::string& key,
                                                       const std::vector<std::string>& defaultValue) {
  return ConvertList(Log, Lookup(key), defaultValue, ToString);
}

namespace {

// A new game starts with no settings read.
const Engine::StaticFacades::Registrar zelTqRemoteSettingsRegistrar("ZelTqRemoteSettings", [] {
  // Drops only the parsed object; the copy in Prefs remains for InitializeOffline to read.
  ZelTqRemoteSettings::ResetStaticState();
});

}  // namespace

}  // namespace ZelkoTQ::RemoteSettings
