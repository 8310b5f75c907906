#pragma once

#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/ui/RectTransform.h"

namespace Game::Scripts::Views::Elements {

// The coin burst of the game-over panel: the coins spring out around the start point, then fly to the
// target, and the caller hears when the first and the last coin arrive. Everything runs in scaled time;
// coin i (from 0) arrives 1.7 + 0.05 (i + 1) s after Move.
class MovingCoinAnimator : public Engine::Behaviour {
 public:
  using Callback = std::function<void()>;

  static constexpr float SpreadSeconds = 0.5f;
  static constexpr float StaggerSeconds = 0.05f;
  static constexpr float FlightDelaySeconds = 0.2f;
  static constexpr float FlightSeconds = 1.0f;
  // Spread offsets are whole units drawn from [-SpreadRange, SpreadRange).
  static constexpr int SpreadRange = 150;

  // Starts a flight and keeps the two handlers, replacing those of a flight still under way (whose
  // coins then report to the new ones). With no coins both handlers run before this returns, first one
  // first, so a caller waiting for them is never left hanging.
  void Move(Callback onFirstCoinCollected, Callback onLastCoinCollected);
  // Moves the target object to `target`'s world position; the target reference stays.
  void SetTargetPosition(const Engine::Transform& target);
  void SetInitialTransform(Engine::RectTransform* initial) { _initialTransform = initial; }
  float GetDuration() const { return duration; }

  // Layout (editor content).
  const std::vector<Engine::Ref<Engine::GameObject>>& Coins() const { return _coins; }
  void SetCoins(std::vector<Engine::Ref<Engine::GameObject>> coins) { _coins = std::move(coins); }
  Engine::Transform* TargetPosition() const { return _targetPosition.Get(); }
  void SetTargetTransform(Engine::Transform* target) { _targetPosition = target; }
  Engine::RectTransform* InitialTransform() const { return _initialTransform.Get(); }

  // The flight time of the second leg; each flight sets it to 1.
  float duration = FlightSeconds;

 protected:
  void Start() override;

 private:
  void Arrived(size_t index, size_t count, Engine::Ref<Engine::GameObject> coin);

  std::vector<Engine::Ref<Engine::GameObject>> _coins;
  Engine::Ref<Engine::Transform> _targetPosition;
  Engine::Ref<Engine::RectTransform> _initialTransform;
  Engine::Vector3 _targetPositionOffset = Engine::Vector3::Zero();
  Callback _firstCoinCollected;
  Callback _lastCoinCollected;
};

}  // namespace Game::Scripts::Views::Elements
