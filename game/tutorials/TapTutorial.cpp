/*
 * Pulses the hand in an endless yoyo while the inherited first-touch wait decides when the hint
 * ends.
 */
#include "game/tutorials/TapTutorial.h"

#include "engine/tween/Tweens.h"

namespace CpiTemplate::Game::Scripts::Tutorials {

void TapTutorial::Animate(Action onComplete, const std::string& text, float speedMultiplier) {
  BeginWaiting(std::move(onComplete), text);
  Engine::RectTransform* hand = HandImage.Get();
  if (hand) {
    // BeginWaiting has just reset the scale, so repeated showings do not shrink the hand further.
    // A multiplier of 2 gives 0.3 s each way.
    Engine::Tweens::Scale(*hand, hand->LocalScale() * 0.8f, (1.0f / speedMultiplier) * 0.6f)
        .SetEase(Engine::Ease::Linear)
        .SetLoops(-1, Engine::LoopType::Yoyo);
  }
}

}  // namespace CpiTemplate::Game::Scripts::Tutorials
