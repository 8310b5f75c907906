#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/device/HapticsOutput.h"

namespace Engine {

class TimeState;

// The headless platform's vibration motor: it keeps every pulse and when.
class HeadlessHaptics : public HapticsOutput {
 public:
  struct Pulse {
    int milliseconds;
    double gameTime;
    int64_t frame;
  };
  static constexpr size_t MaxRecorded = 100000;

  explicit HeadlessHaptics(const TimeState& clock) : _clock(clock) {}

  void Vibrate(int milliseconds) override;

  const std::vector<Pulse>& Pulses() const { return _pulses; }
  void Clear() { _pulses.clear(); }

 private:
  const TimeState& _clock;
  std::vector<Pulse> _pulses;
};

}  // namespace Engine
