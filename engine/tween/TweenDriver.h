#pragma once

namespace Engine {

// What a tween animates: reads its start from the target when the tween starts and writes the value
// for a given eased progress. The manager owns drivers and only calls them while the tween's target
// is alive.
class TweenDriver {
 public:
  virtual ~TweenDriver() = default;

  // Reads the start value (once, when the tween starts). A relative tween's end is start + its end.
  virtual void Capture(bool relative) = 0;
  // Writes the value at eased progress `t` (0 start, 1 end; may swing outside). `loop` is the loop
  // index of an incremental tween (0 otherwise); `snap` rounds to whole units.
  virtual void Apply(float t, int loop, bool snap) = 0;
  // Distance from start to end, for speed-based tweens; valid after Capture.
  virtual float Distance() const { return 0.0f; }
  // Writes the explicit start value at once, if the driver has one (see Tween::SetFrom).
  virtual void ShowFrom() {}
};

}  // namespace Engine
