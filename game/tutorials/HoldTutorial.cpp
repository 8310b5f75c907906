/*
 * Loops a press-and-release animation of the hand and the circle on top of the first-touch wait,
 * which runs even when either graphic is unset.
 */
#include "game/tutorials/HoldTutorial.h"

#include "engine/tween/Tweens.h"

namespace CpiTemplate::Game::Scripts::Tutorials {

void HoldTutorial::Animate(Action onComplete, const std::string& text, float speedMultiplier) {
  BeginWaiting(std::move(onComplete), text);
  Engine::RectTransform* hand = HandImage.Get();
  Engine::RectTransform* point = holdPoint.Get();
  if (!hand || !point) return;
  // Durations are divided by the multiplier, so it must not be zero. At 2 the hand shrinks in 0.45
  // s, while the 0.5 s delays below stay as they are.
  const float slow = 1.0f / speedMultiplier;
  const Engine::Vector3 initial = InitialScale();
  // Targeting the hand lets the base's kill on the hand reach the whole sequence, the circle's
  // tweens included.
  Engine::Tweens::Sequence()
      .Append(Engine::Tweens::Scale(*hand, initial * 0.9f, slow * 0.9f).SetEase(Engine::Ease::Linear))
      .Append(Engine::Tweens::Scale(*point, initial * 1.5f, slow * 0.9f).SetEase(Engine::Ease::Linear))
      .Append(Engine::Tweens::Scale(*hand, initial, slow * 0.6f).SetDelay(0.5f).SetEase(Engine::Ease::Linear))
      .Join(Engine::Tweens::Scale(*point, initial, slow * 0.6f).SetDelay(0.5f).SetEase(Engine::Ease::Linear))
      .SetLoops(-1, Engine::LoopType::Restart)
      .SetTarget(*hand);
}

}  // namespace CpiTemplate::Game::Scripts::Tutorials
