#pragma once

#include "game/tutorials/FirstTouchTutorial.h"

namespace CpiTemplate::Game::Scripts::Tutorials {

// "Tap": the hand pulses to 0.8 of its size and back until the first finger goes down.
class TapTutorial : public FirstTouchTutorial {
 public:
  void Animate(Action onComplete, const std::string& text, float speedMultiplier) override;
};

}  // namespace CpiTemplate::Game::Scripts::Tutorials
