#pragma once

#include "engine/core/Connection.h"
#include "engine/math/Vector3.h"
#include "game/tutorials/TutorialBase.h"

namespace CpiTemplate::Game::Scripts::Tutorials {

// A tutorial that ends when the first finger goes down: the hand starts from, and goes back to, its
// initial scale. Tap and Hold differ only in how the hand moves meanwhile.
class FirstTouchTutorial : public TutorialBase {
 public:
  Engine::Vector3 InitialScale() const { return _initialScale; }
  void SetInitialScale(Engine::Vector3 scale) { _initialScale = scale; }

  bool CanBeObeyed() const override { return InputControllerExists(); }

 protected:
  // Shows the text, puts the hand at its initial scale and waits for the first finger.
  void BeginWaiting(Action onComplete, const std::string& text);
  void OnDisable() override { _pointerDown.Disconnect(); }

 private:
  void OnPointerDown();

  Engine::Vector3 _initialScale = Engine::Vector3::One();
  Engine::Connection _pointerDown;
};

}  // namespace CpiTemplate::Game::Scripts::Tutorials
