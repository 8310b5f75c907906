/*
 * Plays a burst of coins as two chained tweens per coin: a staggered spread around the start
 * point, then a flight to the target. Move resets the coins, stores the two handlers and launches
 * the tweens. A landing coin, or a timer standing in for an empty slot, ends in Arrived, which
 * hides the coin, plays the sound and picks the handlers by index. The handlers are looked up in
 * the members at landing time, not captured at launch.
 */
#include "game/ui/MovingCoinAnimator.h"

#include <utility>

#include "engine/math/Random.h"
#include "engine/tween/Tweens.h"
#include "game/sound/GameSound.h"

namespace Game::Scripts::Views::Elements {

void MovingCoinAnimator::Start() {
  for (const auto& coin : _coins) {
    if (coin) coin->SetActive(false);
  }
}

void MovingCoinAnimator::Move(Callback onFirstCoinCollected, Callback onLastCoinCollected) {
  for (const auto& coin : _coins) {
    if (!coin) continue;
    coin->transform().SetLocalPosition(Engine::Vector3::Zero());
    coin->transform().SetLocalScale(Engine::Vector3::One());
  }
  if (_initialTransform) transform().SetPosition(_initialTransform->Position());
  _firstCoinCollected = std::move(onFirstCoinCollected);
  _lastCoinCollected = std::move(onLastCoinCollected);

  if (_coins.empty()) {
    // Nothing will land: report both arrivals now, or the caller's reward and continuation never come.
    Callback first = _firstCoinCollected;
    Callback last = _lastCoinCollected;
    if (first) first();
    if (last) last();
    return;
  }

  Engine::Ref<MovingCoinAnimator> self(this);
  // Fixed for the whole flight: Arrived tests index + 1 against this number, so a later SetCoins
  // cannot change which coin counts as the last.
  const size_t count = _coins.size();
  for (size_t i = 0; i < count; ++i) {
    Engine::Ref<Engine::GameObject> coin = _coins[i];
    const int x = Engine::Random::Range(-SpreadRange, SpreadRange);
    const int y = Engine::Random::Range(-SpreadRange, SpreadRange);
    // The timer adds up the legs a real coin would take, so an empty slot 0 reports after 0.5 +
    // 0.05 + 0.2 + 1.0 = 1.75 s and keeps its place in the order.
    if (!coin) {
      // A coin gone from the layout still counts, so the first and last arrivals are reported.
      Engine::Tweens::DelayedCall(
          SpreadSeconds + StaggerSeconds * static_cast<float>(i + 1) + FlightDelaySeconds + FlightSeconds,
          [self, i, count, coin] {
            if (self) self->Arrived(i, count, coin);
          })
          .SetLifeToken(LifeToken());
      continue;
    }
    coin->SetActive(true);
    Engine::Tweens::LocalMove(
        coin->transform(), Engine::Vector3(static_cast<float>(x), static_cast<float>(y), 0.0f), SpreadSeconds)
        .SetDelay(StaggerSeconds * static_cast<float>(i + 1))
        .OnComplete([self, i, count, coin] {
          if (!self || !coin) return;
          self->duration = FlightSeconds;
          // The target is read when the spread ends, not in Move, so it may still be moved until
          // then. Without a target the coin flies to this object's own position.
          Engine::Vector3 target =
              self->_targetPosition ? self->_targetPosition->Position() : self->transform().Position();
          Engine::Tweens::Move(coin->transform(), target + self->_targetPositionOffset, self->duration)
              .SetEase(Engine::Ease::InSine)
              .SetDelay(FlightDelaySeconds)
              .OnComplete([self, i, count, coin] {
                if (self) self->Arrived(i, count, coin);
              });
        });
  }
}

void MovingCoinAnimator::Arrived(size_t index, size_t count, Engine::Ref<Engine::GameObject> coin) {
  if (coin) {
    coin->SetActive(false);
    Engine::Tweens::Kill(coin->transform());
  }
  using CpiTemplate::Game::Scripts::Sound::GameSound;
  GameSound::Play(GameSound::Coin);
  // Copies: a handler may start the next flight, which replaces these.
  Callback first = index == 0 ? _firstCoinCollected : nullptr;
  // With a single coin, index 0 and count 1 pass both tests, so that one landing runs both
  // handlers.
  Callback last = index + 1 == count ? _lastCoinCollected : nullptr;
  if (first) first();
  if (last) last();
}

void MovingCoinAnimator::SetTargetPosition(const Engine::Transform& target) {
  if (_targetPosition) _targetPosition->SetPosition(target.Position());
}

}  // namespace Game::Scripts::Views::Elements
