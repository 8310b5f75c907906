/*
 * Plays a looping press-and-hold hint on a hand and a circle until the first pointer press ends
 * it. Animate starts the base tutorial, subscribes to the press and builds the loop; OnPointerDown
 * drops the subscription, finishes the tutorial and restores the hand.
 */
#include "game/HoldTutorial.h"

#include "engine/tween/Tweens.h"
#include "game/InputController.h"

namespace CpiTemplate::Game::Scripts::Tutorials {

void HoldTutorial::Animate(Action onComplete, const std::string& text, float speedMultiplier) {
  // The base gets a fixed speed of 1; the multiplier affects only the sequence below.
  TutorialBase::Animate(std::move(onComplete), text, 1.0f);
  Engine::RectTransform* hand = HandImage.Get();
  if (hand) hand->SetLocalScale(_initialScale);
  if (InputControllerExists()) {
    // The handler holds a Ref instead of `this`, so a press that arrives after the tutorial is
    // destroyed does nothing.
    Engine::Ref<HoldTutorial> self(this);
    _pointerDown = InputController::PointerDown.Subscribe([self](Engine::Vector2) {
      if (self) self->OnPointerDown();
    });
  }
  Engine::RectTransform* point = holdPoint.Get();
  // Without the hand or the circle there is no loop, but the press subscribed above still finishes
  // the tutorial.
  if (!hand || !point) return;
  const float slow = 1.0f / speedMultiplier;
  const Engine::Vector3 initial = _initialScale;
  // At speed 1 the steps last 0.9, 0.9 and 0.6 seconds; at speed 2 they last 0.45, 0.45 and 0.3.
  // The 0.5 second hold before the release is not scaled. Join makes the hand and the circle let
  // go together.
  Engine::Tweens::Sequence()
      .Append(Engine::Tweens::Scale(*hand, initial * 0.9f, slow * 0.9f).SetEase(Engine::Ease::Linear))
      .Append(Engine::Tweens::Scale(*point, initial * 1.5f, slow * 0.9f).SetEase(Engine::Ease::Linear))
      .Append(Engine::Tweens::Scale(*hand, initial, slow * 0.6f).SetDelay(0.5f).SetEase(Engine::Ease::Linear))
      .Join(Engine::Tweens::Scale(*point, initial, slow * 0.6f).SetDelay(0.5f).SetEase(Engine::Ease::Linear))
      .SetLoops(-1, Engine::LoopType::Restart)
      .SetTarget(*hand);
}

void HoldTutorial::OnPointerDown() {
  // Disconnected first, so that one press finishes the tutorial and later ones do not call in
  // again.
  _pointerDown.Disconnect();
  OnFinish();
  if (Engine::RectTransform* hand = HandImage.Get()) hand->SetLocalScale(_initialScale);
}

}  // namespace CpiTemplate::Game::Scripts::Tutorials
