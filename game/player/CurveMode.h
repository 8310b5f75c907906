#pragma once

namespace CpiTemplate::Game::Scripts::Models {

// Which control point of the arm spline bending moves.
enum class CurveMode : int {
  FromEnd = 0,  // the tip
  FromMid = 1,  // the middle point
};

}  // namespace CpiTemplate::Game::Scripts::Models
