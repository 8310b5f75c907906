#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/Event.h"
#include "game/stats/StatDictionary.h"
#include "game/ui/numbers/ScientificFloat.h"

namespace CpiTemplate::Game::Scripts::Models {

// The player's profile: everything that survives a restart. The stats live in MorStats::PlayerStats (the
// game passes Stats() to PlayerStats::Initialize at boot); the money is kept apart as JSON text under
// "Money" and written on every change. All state is static; Instance() exists for callers that expect an
// object, and every accessor can be called through it or on the class.
class PlayerData {
 public:
  using ScientificFloat = Quenzo::FloatingPoint::ScientificFloat;

  static constexpr std::string_view MoneyKey = "Money";
  // Where an unreadable money text is kept before the money is repaired.
  static constexpr std::string_view MoneyBackupKey = "Money.corrupt";

  static PlayerData& Instance();

  // The ten player stats with their defaults, in registration order (created on first use).
  static const std::shared_ptr<MorStats::StatDictionary>& Stats();
  // Empty; nothing registers temporary stats.
  static const std::shared_ptr<MorStats::StatDictionary>& TmpStats();

  static int PlayerLevel();
  static void SetPlayerLevel(int value);
  static bool FirstLevelCompleted();
  static void SetFirstLevelCompleted(bool value);
  // The two switches also set the engine's: vibration on or off (Haptics), the global volume to 1 or 0
  // (AudioListener). The boot applies the stored ones.
  static bool Vibration();
  static void SetVibration(bool value);
  static bool SoundEnabled();
  static void SetSoundEnabled(bool value);
  static int LeaderboardLeagueIndex();
  static void SetLeaderboardLeagueIndex(int value);
  static int LeaderboardPosition();
  static void SetLeaderboardPosition(int value);
  // The upgrade level setters raise their *LevelUpgraded event after the write, changed or not.
  static int CurrentLengthLevel();
  static void SetCurrentLengthLevel(int value);
  static int CurrentScaleLevel();
  static void SetCurrentScaleLevel(int value);
  static int CurrentIncomeLevel();
  static void SetCurrentIncomeLevel(int value);

  // The upgrade levels by property name: "Current" + upgrade title + "Level".
  struct UpgradeLevelProperty {
    std::string_view Name;
    int (*Get)();
    void (*Set)(int);
  };
  static const std::array<UpgradeLevelProperty, 3>& UpgradeLevelProperties();
  // Null when no upgrade level has that name.
  static const UpgradeLevelProperty* FindUpgradeLevel(std::string_view name);
  // An unknown name is logged as an error and gives nullopt / false.
  static std::optional<int> GetUpgradeLevel(std::string_view name);
  static bool SetUpgradeLevel(std::string_view name, int value);
  // Bounds the upgrade level by its upgrade's maximum: later writes clamp to it, and a level above it
  // (a stored one, say) comes down to it with an error and is saved so. An unknown name or a maximum below 1
  // is logged as an error and changes nothing (false).
  static bool BoundUpgradeLevel(std::string_view name, int maximumLevel);

  // Read from storage on first use and cached. Unreadable, negative or unnormalised stored text is logged as
  // an error, kept under MoneyBackupKey and replaced in storage by the normalised value (zero when there is
  // none, and for a negative amount).
  static ScientificFloat Money();
  // Caches and stores the value at once, then raises MoneyUpdated.
  static void SetMoney(const ScientificFloat& value);

  // Writes the changed stats now, in one store write with the money: called where progress and money change
  // together (a level's result, a claimed reward, a purchase), so a crash keeps both or neither. False when
  // storage failed (the stats stay dirty and are retried).
  static bool SaveProgress();

  // Income, scale and length levels back to 1 (each raising its event), then UpgradesReset.
  static void ResetUpgradeLevels();

  static inline Engine::Event<> UpgradesReset;
  static inline Engine::Event<> LengthLevelUpgraded;
  static inline Engine::Event<> ScaleLevelUpgraded;
  static inline Engine::Event<> IncomeLevelUpgraded;
  static inline Engine::Event<> MoneyUpdated;

  // Back to the state of first use: fresh default stats (a new dictionary) and no cached money. For tests
  // and restarts within one process; PlayerStats must be initialized again with the new Stats().
  static void ResetStaticState();

 private:
  PlayerData() = default;
};

}  // namespace CpiTemplate::Game::Scripts::Models
