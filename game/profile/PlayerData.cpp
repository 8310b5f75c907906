/*
 * Holds the player's persistent state behind static accessors, in two separate stores. Stats sit
 * in a shared dictionary built with defaults on first use; setters change it in memory, and
 * SaveProgress has PlayerStats write out what changed. Money is loaded lazily from Prefs, checked
 * and repaired if needed, then cached, and SetMoney updates cache and storage together. Upgrade
 * levels can also be reached by name through a table of function pointers, which ends in the same
 * setters and so raises the same events.
 */
#include "game/profile/PlayerData.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/core/StaticFacades.h"
#include "engine/device/Haptics.h"
#include "engine/log/Debug.h"
#include "engine/storage/Prefs.h"
#include "game/profile/StatKeys.h"
#include "game/stats/BoolStat.h"
#include "game/stats/IntStat.h"
#include "game/stats/PlayerStats.h"

namespace CpiTemplate::Game::Scripts::Models {
namespace {

using MorStats::BoolStat;
using MorStats::IntStat;
using MorStats::StatDictionary;
using Quenzo::FloatingPoint::ScientificFloat;

constexpr int IntMax = std::numeric_limits<int>::max();

// IntStat takes its minimum, its maximum and its starting value, in that order. The league index
// is the one number that starts below zero, at -1, while levels and the leaderboard position start
// at 1.
std::shared_ptr<StatDictionary> MakeDefaultStats() {
  auto stats = std::make_shared<StatDictionary>();
  stats->Add(std::string(StatKeys::CurrencyAmount), std::make_shared<IntStat>(0, IntMax, 0));
  stats->Add(std::string(StatKeys::PlayerLevel), std::make_shared<IntStat>(1, IntMax, 1));
  stats->Add(std::string(StatKeys::FirstLevelCompleted), std::make_shared<BoolStat>(false));
  stats->Add(std::string(StatKeys::Vibration), std::make_shared<BoolStat>(true));
  stats->Add(std::string(StatKeys::SoundEnabled), std::make_shared<BoolStat>(true));
  stats->Add(std::string(StatKeys::LeaderboardLeagueTypeIndex), std::make_shared<IntStat>(-1, IntMax, -1));
  stats->Add(std::string(StatKeys::LeaderboardPosition), std::make_shared<IntStat>(1, IntMax, 1));
  stats->Add(std::string(StatKeys::CurrentLengthLevel), std::make_shared<IntStat>(1, IntMax, 1));
  stats->Add(std::string(StatKeys::CurrentScaleLevel), std::make_shared<IntStat>(1, IntMax, 1));
  stats->Add(std::string(StatKeys::CurrentIncomeLevel), std::make_shared<IntStat>(1, IntMax, 1));
  return stats;
}

// Building the dictionary inside the function makes it ready for the first caller, even one that
// runs during static initialisation. The slot is returned by reference so that ResetStaticState
// can swap the whole dictionary.
std::shared_ptr<StatDictionary>& StatsSlot() {
  static std::shared_ptr<StatDictionary> stats = MakeDefaultStats();
  return stats;
}

// An empty optional means that storage has not been read yet, which keeps it distinct from a
// balance of zero.
std::optional<ScientificFloat>& MoneyCache() {
  static std::optional<ScientificFloat> money;
  return money;
}

// The profile reads and writes its own dictionary, which PlayerStats adopts at boot: before that the
// defaults are read and writes stay in memory.
template <class T>
T GetStat(std::string_view key) {
  // T has to suit the stat registered under the key in MakeDefaultStats: int for an IntStat, bool
  // for a BoolStat.
  return (*StatsSlot())[key].Get<T>();
}

template <class T>
void SetStat(std::string_view key, T value) {
  (void)(*StatsSlot())[key].Set<T>(value);
}

// Why a stored money value cannot be used as it is; empty when it can.
std::string MoneyDefect(const std::optional<ScientificFloat>& parsed) {
  if (!parsed) return "not the JSON form of an amount";
  // No play takes the money below zero: a negative amount was written by something else.
  if (parsed->Prefix() < 0.0f) return "negative";
  float magnitude = std::fabs(parsed->Prefix());
  // Zero is accepted separately because it can never have a prefix of at least 1. A prefix of 2.5
  // passes, while 25 or 0.25 is reported; NaN fails both comparisons and is reported too.
  if (parsed->Prefix() == 0.0f || (magnitude >= 1.0f && magnitude < 10.0f)) return {};
  return "prefix outside [1, 10)";
}

ScientificFloat LoadMoney() {
  const std::string zeroText = ScientificFloat::Zero().ToJsonText();
  // With nothing stored, the text of zero is parsed instead, so a new profile takes the same path
  // as a saved zero.
  const std::string text = Engine::Prefs::GetString(PlayerData::MoneyKey, zeroText);
  std::optional<ScientificFloat> parsed = ScientificFloat::FromJsonText(text);
  std::string defect = MoneyDefect(parsed);
  // A zero prefix may come with any power, so it is replaced by the one standard zero.
  if (defect.empty()) return parsed->Prefix() == 0.0f ? ScientificFloat::Zero() : *parsed;

  // A broken amount must not stick: keep the text for inspection and store a usable value.
  ScientificFloat repaired;
  // Only a positive amount is worth rebuilding from its parts. Unparsed text, a negative amount or
  // NaN leaves the default value, and a constructor that rejects the parts gives zero.
  if (parsed && parsed->Prefix() > 0.0f) {
    try {
      repaired = ScientificFloat(parsed->Prefix(), parsed->Power());
    } catch (const std::exception&) {
      repaired = ScientificFloat::Zero();
    }
  }
  Engine::Debug::LogError("PlayerData: stored money \"" + text + "\" is corrupt (" + defect +
                          "); kept it under \"" + std::string(PlayerData::MoneyBackupKey) + "\" and using " +
                          repaired.ToString());
  // The backup is written before the main key is overwritten, so the original text is not lost
  // between the two writes.
  Engine::Prefs::SetString(PlayerData::MoneyBackupKey, text);
  Engine::Prefs::SetString(PlayerData::MoneyKey, repaired.ToJsonText());
  return repaired;
}

}  // namespace

PlayerData& PlayerData::Instance() {
  static PlayerData instance;
  return instance;
}

// The reference follows the slot, but a copied pointer keeps the old dictionary after
// ResetStaticState.
const std::shared_ptr<StatDictionary>& PlayerData::Stats() {
  return StatsSlot();
}

// This dictionary is separate from the slot, and ResetStaticState does not replace it.
const std::shared_ptr<StatDictionary>& PlayerData::TmpStats() {
  static const std::shared_ptr<StatDictionary> stats = std::make_shared<StatDictionary>();
  return stats;
}

int PlayerData::PlayerLevel() {
  return GetStat<int>(StatKeys::PlayerLevel);
}
void PlayerData::SetPlayerLevel(int value) {
  SetStat(StatKeys::PlayerLevel, value);
}
bool PlayerData::FirstLevelCompleted() {
  return GetStat<bool>(StatKeys::FirstLevelCompleted);
}
void PlayerData::SetFirstLevelCompleted(bool value) {
  SetStat(StatKeys::FirstLevelCompleted, value);
}
bool PlayerData::Vibration() {
  return GetStat<bool>(StatKeys::Vibration);
}
void PlayerData::SetVibration(bool value) {
  SetStat(StatKeys::Vibration, value);
  Engine::Haptics::SetEnabled(value);
}
bool PlayerData::SoundEnabled() {
  return GetStat<bool>(StatKeys::SoundEnabled);
}
void PlayerData::SetSoundEnabled(bool value) {
  SetStat(StatKeys::SoundEnabled, value);
  Engine::AudioListener::SetVolume(value ? 1.0f : 0.0f);
}
int PlayerData::LeaderboardLeagueIndex() {
  return GetStat<int>(StatKeys::LeaderboardLeagueTypeIndex);
}
void PlayerData::SetLeaderboardLeagueIndex(int value) {
  SetStat(StatKeys::LeaderboardLeagueTypeIndex, value);
}
int PlayerData::LeaderboardPosition() {
  return GetStat<int>(StatKeys::LeaderboardPosition);
}
void PlayerData::SetLeaderboardPosition(int value) {
  SetStat(StatKeys::LeaderboardPosition, value);
}

int PlayerData::CurrentLengthLevel() {
  return GetStat<int>(StatKeys::CurrentLengthLevel);
}
void PlayerData::SetCurrentLengthLevel(int value) {
  SetStat(StatKeys::CurrentLengthLevel, value);
  if (LengthLevelUpgraded.HasSubscribers()) LengthLevelUpgraded.Raise();
}
int PlayerData::CurrentScaleLevel() {
  return GetStat<int>(StatKeys::CurrentScaleLevel);
}
void PlayerData::SetCurrentScaleLevel(int value) {
  SetStat(StatKeys::CurrentScaleLevel, value);
  if (ScaleLevelUpgraded.HasSubscribers()) ScaleLevelUpgraded.Raise();
}
int PlayerData::CurrentIncomeLevel() {
  return GetStat<int>(StatKeys::CurrentIncomeLevel);
}
void PlayerData::SetCurrentIncomeLevel(int value) {
  SetStat(StatKeys::CurrentIncomeLevel, value);
  if (IncomeLevelUpgraded.HasSubscribers()) IncomeLevelUpgraded.Raise();
}

const std::array<PlayerData::UpgradeLevelProperty, 3>& PlayerData::UpgradeLevelProperties() {
  static const std::array<UpgradeLevelProperty, 3> properties{{
      {"CurrentLengthLevel", &PlayerData::CurrentLengthLevel, &PlayerData::SetCurrentLengthLevel},
      {"CurrentScaleLevel", &PlayerData::CurrentScaleLevel, &PlayerData::SetCurrentScaleLevel},
      {"CurrentIncomeLevel", &PlayerData::CurrentIncomeLevel, &PlayerData::SetCurrentIncomeLevel},
  }};
  return properties;
}

const PlayerData::UpgradeLevelProperty* PlayerData::FindUpgradeLevel(std::string_view name) {
  for (const UpgradeLevelProperty& property : UpgradeLevelProperties())
    if (property.Name == name) return &property;
  return nullptr;
}

std::optional<int> PlayerData::GetUpgradeLevel(std::string_view name) {
  if (const UpgradeLevelProperty* property = FindUpgradeLevel(name)) return property->Get();
  Engine::Debug::LogError("PlayerData: no upgrade level named \"" + std::string(name) + "\"");
  return std::nullopt;
}

bool PlayerData::SetUpgradeLevel(std::string_view name, int value) {
  const UpgradeLevelProperty* property = FindUpgradeLevel(name);
  if (!property) {
    Engine::Debug::LogError("PlayerData: no upgrade level named \"" + std::string(name) + "\"");
    return false;
  }
  // The table points at the ordinary setter, so a write by name raises the level's event as well.
  property->Set(value);
  return true;
}

// Replaces the stat with a new IntStat that has the same minimum and the given maximum. With a
// maximum of 10, a level of 4 stays 4 and keeps its dirty flag, while a level of 12 becomes 10 and
// is marked dirty so that the correction gets saved.
bool PlayerData::BoundUpgradeLevel(std::string_view name, int maximumLevel) {
  const UpgradeLevelProperty* property = FindUpgradeLevel(name);
  if (!property || maximumLevel < 1) {
    Engine::Debug::LogError("PlayerData: cannot bound the upgrade level \"" + std::string(name) + "\" by " +
                            std::to_string(maximumLevel));
    return false;
  }
  // The property's name is also its stat's key.
  StatDictionary& stats = *StatsSlot();
  const auto* old = dynamic_cast<const IntStat*>(stats.At(property->Name).get());
  if (!old) return false;
  // std::clamp needs ordered bounds. The upgrade stats are created with a minimum of 1, and a
  // maximum below 1 was refused above.
  const int current = std::clamp(old->Current(), old->Min(), maximumLevel);
  auto bounded = std::make_shared<IntStat>(old->Min(), maximumLevel, current);
  // Carrying the flag over keeps an unsaved change pending when the old stat is dropped.
  bounded->SetIsDirty(old->IsDirty());
  if (current != old->Current()) {
    Engine::Debug::LogError("PlayerData: " + std::string(name) + " " + std::to_string(old->Current()) +
                            " is above its upgrade's maximum level; using " + std::to_string(current));
    bounded->SetIsDirty(true);
  }
  // The dictionary itself stays the same, so its other holders see the bounded stat; a pointer
  // kept to the old stat would no longer be current.
  stats.Set(property->Name, std::move(bounded));
  return true;
}

ScientificFloat PlayerData::Money() {
  std::optional<ScientificFloat>& money = MoneyCache();
  // The first read can also write to storage, when LoadMoney has to repair the text.
  if (!money) money = LoadMoney();
  return *money;
}

void PlayerData::SetMoney(const ScientificFloat& value) {
  std::optional<ScientificFloat>& money = MoneyCache();
  // The cache is set before the event is raised, so a subscriber that calls Money() gets the new
  // amount.
  money = value;
  Engine::Prefs::SetString(MoneyKey, money->ToJsonText());
  if (MoneyUpdated.HasSubscribers()) MoneyUpdated.Raise();
}

bool PlayerData::SaveProgress() {
  // Money is not passed along because SetMoney has already handed it to Prefs; call that first
  // when both change together.
  return MorStats::PlayerStats::SaveDirtyStats();
}

// Using the setters means that an enabled PlayerAnimationController plays its upgrade effects for
// a reset too. UpgradesReset comes last, when all three levels have been written.
void PlayerData::ResetUpgradeLevels() {
  SetCurrentIncomeLevel(1);
  SetCurrentScaleLevel(1);
  SetCurrentLengthLevel(1);
  if (UpgradesReset.HasSubscribers()) UpgradesReset.Raise();
}

// Stored values are left alone: the next Money() call reads Prefs again, while the stats show
// their defaults until PlayerStats is initialized with the new dictionary.
void PlayerData::ResetStaticState() {
  StatsSlot() = MakeDefaultStats();
  MoneyCache().reset();
}

namespace {

// A new game reads the profile afresh and starts without the last game's subscribers to its events.
const Engine::StaticFacades::Registrar playerDataRegistrar("PlayerData", [] {
  PlayerData::ResetStaticState();
  // These events are static and outlive a single game, so one added to PlayerData needs its own
  // Clear here.
  PlayerData::UpgradesReset.Clear();
  PlayerData::LengthLevelUpgraded.Clear();
  PlayerData::ScaleLevelUpgraded.Clear();
  PlayerData::IncomeLevelUpgraded.Clear();
  PlayerData::MoneyUpdated.Clear();
});

}  // namespace

}  // namespace CpiTemplate::Game::Scripts::Models
