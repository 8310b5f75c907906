#pragma once

namespace CpiTemplate::Game::Scripts::Models {

// How hard a level's enemies are; the value is also their health and indexes their look.
enum class Difficulty : int {
  My90YearOldGrandmaCanPlayIt = 0,
  Easy = 1,
  Normal = 2,
  Hard = 3,
  DarkSouls = 4,
  UnderstandingDarkSoulsStory = 5,
};

}  // namespace CpiTemplate::Game::Scripts::Models
