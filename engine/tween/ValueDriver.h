/*
 * Computes a start, an end and the change between them, then writes interpolated values to a
 * target. Capture must run before Apply and Distance, which read what it stored; ShowFrom needs
 * only the From value. The arithmetic is left to TweenValue<V>, so this class holds just the order
 * of steps.
 */
#pragma once

#include <functional>
#include <utility>

#include "engine/tween/TweenDriver.h"
#include "engine/tween/TweenValue.h"

namespace Engine {

// Drives one value of type V through a getter/setter pair. The getter is read once, at start (an
// explicit From value replaces it).
template <class V>
class ValueDriver final : public TweenDriver {
 public:
  using Traits = TweenValue<V>;
  using Getter = std::function<V()>;
  using Setter = std::function<void(V)>;

  ValueDriver(Getter getter, Setter setter, V end)
      : _getter(std::move(getter)), _setter(std::move(setter)), _endOrOffset(end), _start(end), _end(end) {}

  void SetFrom(const V& from) {
    _from = from;
    _hasFrom = true;
  }

  void Capture(bool relative) override {
    if (_hasFrom) {
      _start = _from;
    } else if (_getter) {
      _start = _getter();
    } else {
      _start = V{};
    }
    // _endOrOffset is never overwritten, so a repeated Capture derives the end afresh instead of
    // adding the offset twice.
    _end = relative ? Traits::Offset(_start, _endOrOffset) : _endOrOffset;
    _change = Traits::Change(_start, _end);
  }

  void Apply(float t, int loop, bool snap) override {
    V value;
    if (loop == 0 || !Traits::Additive) {
      value = Traits::Lerp(_start, _end, t);
    } else {
      // Loop 2 runs from Repeat(..., 2) to Repeat(..., 3), so each loop starts where the previous
      // one ended. Types that are not Additive replay the captured range.
      value =
          Traits::Lerp(Traits::Repeat(_start, _change, loop), Traits::Repeat(_start, _change, loop + 1), t);
    }
    if (snap) value = Traits::Snap(value);
    if (_setter) _setter(value);
  }

  float Distance() const override { return Traits::Distance(_start, _end); }

  void ShowFrom() override {
    if (_hasFrom && _setter) _setter(_from);
  }

  const V& Start() const { return _start; }
  const V& End() const { return _end; }

 private:
  Getter _getter;
  Setter _setter;
  V _endOrOffset;
  V _from{};
  V _start;
  V _end;
  V _change{};
  bool _hasFrom = false;
};

}  // namespace Engine
