/*
 * Gives the profile's stats their key texts in one place, so that PlayerData registers, reads and
 * writes each stat under the same name. Changing a text cuts the stat off from values saved under
 * the old one.
 */
#pragma once

#include <string_view>

namespace CpiTemplate::Game::Scripts::Models {

// The storage keys of the player's stats.
class StatKeys {
 public:
  StatKeys() = delete;

  static constexpr std::string_view CurrencyAmount = "CurrencyAmount";
  static constexpr std::string_view PlayerLevel = "PlayerLevel";
  static constexpr std::string_view Vibration = "Vibration";
  static constexpr std::string_view SoundEnabled = "SoundEnabled";
  static constexpr std::string_view FirstLevelCompleted = "FirstLevelCompleted";
  static constexpr std::string_view LeaderboardLeagueTypeIndex = "LeaderboardLeagueTypeIndex";
  static constexpr std::string_view LeaderboardPosition = "LeaderboardPosition";
  // PlayerData::UpgradeLevelProperties repeats these three texts, and BoundUpgradeLevel uses them
  // as keys, so both places must change together.
  static constexpr std::string_view CurrentLengthLevel = "CurrentLengthLevel";
  static constexpr std::string_view CurrentScaleLevel = "CurrentScaleLevel";
  static constexpr std::string_view CurrentIncomeLevel = "CurrentIncomeLevel";
};

}  // namespace CpiTemplate::Game::Scripts::Models
