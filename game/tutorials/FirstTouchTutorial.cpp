/*
 * Ends a hint on the first pointer press: BeginWaiting starts the base's wait and then subscribes,
 * and the press marks the hint obeyed through OnFinish.
 */
#include "game/tutorials/FirstTouchTutorial.h"

#include "game/input/InputController.h"

namespace CpiTemplate::Game::Scripts::Tutorials {

void FirstTouchTutorial::BeginWaiting(Action onComplete, const std::string& text) {
  TutorialBase::Animate(std::move(onComplete), text, 1.0f);
  if (Engine::RectTransform* hand = HandImage.Get()) hand->SetLocalScale(_initialScale);
  if (InputControllerExists()) {
    Engine::Ref<FirstTouchTutorial> self(this);
    _pointerDown = InputController::PointerDown.Subscribe([self](Engine::Vector2) {
      if (self) self->OnPointerDown();
    });
  }
}

void FirstTouchTutorial::OnPointerDown() {
  // Dropping the connection first means later presses during the same showing do nothing.
  _pointerDown.Disconnect();
  OnFinish();
  if (Engine::RectTransform* hand = HandImage.Get()) hand->SetLocalScale(_initialScale);
}

}  // namespace CpiTemplate::Game::Scripts::Tutorials
