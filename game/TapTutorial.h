#pragma once

#include "engine/core/Connection.h"
#include "engine/math/Vector3.h"
#include "game/TutorialBase.h"

namespace CpiTemplate::Game::Scripts::Tutorials {

// "Tap": the hand pulses to 0.8 of its size and back until the first finger goes down.
class TapTutorial : public TutorialBase {
 public:
  Engine::Vector3 InitialScale() const { return _initialScale; }
  void SetInitialScale(Engine::Vector3 scale) { _initialScale = scale; }

  void Animate(Action onComplete, const std::string& text, float speedMultiplier) override;
  bool CanBeObeyed() const override { return InputControllerExists(); }

 protected:
  void OnDisable() override { _pointerDown.Disconnect(); }

 private:
  void OnPointerDown();

  Engine::Vector3 _initialScale = Engine::Vector3::One();
  Engine::Connection _pointerDown;
};

}  // namespace CpiTemplate::Game::Scripts::Tutorials
