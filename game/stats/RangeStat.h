#pragma once

#include <any>
#include <utility>

#include "game/stats/BaseStat.h"

namespace MorStats {

// A stat with a value kept within [Min, Max] by every write. The constructors store what they are given
// as it is: bounds are applied by Set only.
template <class T>
class RangeStat : public BaseStat {
 public:
  RangeStat(T min, T max) : _min(min), _max(max), _current(min) {}
  RangeStat(T min, T max, T current) : _min(min), _max(max), _current(current) {}

  T Min() const { return _min; }
  T Max() const { return _max; }
  T Current() const { return _current; }

  StatType GetStatType() const override { return StatType::Of<T>(); }

  // v clamped into [Min, Max]; NaN stays NaN.
  T Clamp(T v) const {
    if (v < _min) return _min;
    if (v > _max) return _max;
    return v;
  }

 protected:
  std::any GetValue() const override { return _current; }
  bool SetValue(std::any value) override {
    T v = Clamp(std::any_cast<T>(value));
    if (v == _current) return false;
    _current = v;
    return MarkChanged();
  }

 private:
  T _min;
  T _max;
  T _current;
};

}  // namespace MorStats
