#pragma once

namespace CpiTemplate::Game::Scripts::Tutorials {

// Which in-level hint to play; the scene maps each to a hint object.
enum class TutorialType { Tap = 0, Drag = 1, Hold = 2, Swipe = 3 };

}  // namespace CpiTemplate::Game::Scripts::Tutorials
