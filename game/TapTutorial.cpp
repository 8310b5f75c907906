/*
 * Pulses a hand image until the first pointer press, which ends the tutorial and puts the hand
 * back to its initial scale.
 */
#include "game/TapTutorial.h"

#include "engine/tween/Tweens.h"
#include "game/InputController.h"

namespace CpiTemplate::Game::Scripts::Tutorials {

void TapTutorial::Animate(Action onComplete, const std::string& text, float speedMultiplier) {
  TutorialBase::Animate(std::move(onComplete), text, 1.0f);
  Engine::RectTransform* hand = HandImage.Get();
  // The pulse below is computed from the hand's current scale, so a replay has to start from the
  // initial one or it would shrink further each time.
  if (hand) hand->SetLocalScale(_initialScale);
  if (InputControllerExists()) {
    Engine::Ref<TapTutorial> self(this);
    _pointerDown = InputController::PointerDown.Subscribe([self](Engine::Vector2) {
      if (self) self->OnPointerDown();
    });
  }
  if (hand) {
    // Each half of the pulse takes 0.6 seconds divided by the multiplier: 0.3 at speed 2. Yoyo
    // plays it back to the starting scale instead of jumping there.
    Engine::Tweens::Scale(*hand, hand->LocalScale() * 0.8f, (1.0f / speedMultiplier) * 0.6f)
        .SetEase(Engine::Ease::Linear)
        .SetLoops(-1, Engine::LoopType::Yoyo);
  }
}

void TapTutorial::OnPointerDown() {
  _pointerDown.Disconnect();
  OnFinish();
  if (Engine::RectTransform* hand = HandImage.Get()) hand->SetLocalScale(_initialScale);
}

}  // namespace CpiTemplate::Game::Scripts::Tutorials
