#pragma once

namespace CpiTemplate::Game::Scripts::Models {

// The shape of a level's platform; the value indexes PlatformController's platform objects.
enum class PlatformType : int {
  Circle = 0,
  Square = 1,
  Hexagon = 2,
  Triangle = 3,
};

}  // namespace CpiTemplate::Game::Scripts::Models
