/*
 * Records pulses stamped from the clock, dropping the oldest 50000 when 100000 are held.
 */
#include "engine/platform/headless/HeadlessHaptics.h"

#include "engine/time/TimeState.h"

namespace Engine {

void HeadlessHaptics::Vibrate(int milliseconds) {
  if (_pulses.size() >= MaxRecorded) _pulses.erase(_pulses.begin(), _pulses.begin() + MaxRecorded / 2);
  _pulses.push_back(Pulse{milliseconds, _clock.GameTime(), _clock.FrameCount()});
}

}  // namespace Engine
