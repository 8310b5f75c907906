#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "engine/tween/TweenDriver.h"
#include "engine/tween/TweenValue.h"

namespace Engine {

// Punches a value: it springs out to start + punch and oscillates back in half-waves of decreasing
// height (the first reaches the full punch), landing exactly on the start value. `vibrato` is the number of
// direction changes per second (at least one out-and-back); `elasticity` (0..1) scales the swings to the far
// side of the start (0: the value never passes its start).
template <class V>
class PunchDriver final : public TweenDriver {
 public:
  using Getter = std::function<V()>;
  using Setter = std::function<void(V)>;

  PunchDriver(Getter getter, Setter setter, V punch, float duration, int vibrato, float elasticity)
      : _getter(std::move(getter)), _setter(std::move(setter)), _punch(punch) {
    float changes =
        std::isfinite(duration) ? std::max(0.0f, duration) * static_cast<float>(std::max(0, vibrato)) : 0;
    _halfWaves = std::max(1.0f, std::round(changes));
    _elasticity = std::isfinite(elasticity) ? std::clamp(elasticity, 0.0f, 1.0f) : 1.0f;
  }

  void Capture(bool) override { _start = _getter ? _getter() : V{}; }

  void Apply(float t, int, bool snap) override {
    if (!_setter) return;
    if (t >= 1.0f || t <= 0.0f) {
      _setter(_start);
      return;
    }
    V value = _start + _punch * Swing(t);
    if (snap) value = TweenValue<V>::Snap(value);
    _setter(value);
  }

  float Distance() const override { return TweenValue<V>::Distance(V{}, _punch); }

  const V& Start() const { return _start; }

  // Offset factor at progress u in (0, 1): +1 is the full punch. Half-wave i has height 1 - i / n.
  float Swing(float u) const {
    float x = u * _halfWaves;
    float i = std::floor(x);
    float height = 1.0f - i / _halfWaves;
    if (static_cast<long>(i) % 2 == 1) height *= -_elasticity;
    return std::sin(3.14159265f * (x - i)) * height;
  }

 private:
  Getter _getter;
  Setter _setter;
  V _punch;
  V _start{};
  float _halfWaves = 1.0f;
  float _elasticity = 1.0f;
};

}  // namespace Engine
