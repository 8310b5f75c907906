#pragma once

#include "game/tutorials/FirstTouchTutorial.h"

namespace CpiTemplate::Game::Scripts::Tutorials {

// "Hold": the hand presses in while a circle grows under it, then both let go; repeated until the
// first finger goes down.
class HoldTutorial : public FirstTouchTutorial {
 public:
  // Scene data: the circle under the finger.
  Engine::Ref<Engine::RectTransform> holdPoint;

  void Animate(Action onComplete, const std::string& text, float speedMultiplier) override;
};

}  // namespace CpiTemplate::Game::Scripts::Tutorials
