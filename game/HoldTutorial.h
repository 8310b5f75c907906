#pragma once

#include "engine/core/Connection.h"
#include "engine/math/Vector3.h"
#include "game/TutorialBase.h"

namespace CpiTemplate::Game::Scripts::Tutorials {

// "Hold": the hand presses in while a circle grows under it, then both let go; repeated until the
// first finger goes down.
class HoldTutorial : public TutorialBase {
 public:
  // Scene data: the circle under the finger.
  Engine::Ref<Engine::RectTransform> holdPoint;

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
