/*
 * Keeps finished stretches in _elapsed and the open stretch's start in _startedAt, so a reading
 * while running adds the open stretch without ending it.
 */
#include "tq/ZelTqStopwatch.h"

#include <cfenv>
#include <cmath>
#include <limits>

#include "engine/time/Time.h"

namespace ZelkoTQ {

double ZelTqStopwatch::Now() {
  return Engine::Time::RealtimeSinceStartup();
}

void ZelTqStopwatch::Start() {
  // A second start must not move _startedAt, or the time already run in this stretch would be
  // lost.
  if (_running) return;
  _running = true;
  _startedAt = Now();
}

void ZelTqStopwatch::Stop() {
  if (!_running) return;
  _elapsed += Now() - _startedAt;
  _running = false;
}

void ZelTqStopwatch::Reset() {
  _running = false;
  _elapsed = 0.0;
}

void ZelTqStopwatch::Restart() {
  Reset();
  Start();
}

double ZelTqStopwatch::ElapsedSeconds() const {
  const double elapsed = _running ? _elapsed + (Now() - _startedAt) : _elapsed;
  return elapsed > 0.0 ? elapsed : 0.0;
}

int32_t ZelTqStopwatch::RoundSeconds(double seconds) {
  // NaN and both infinities give 0; only finite values too large are held at the maximum.
  if (!std::isfinite(seconds) || seconds <= 0.0) return 0;
  constexpr double max = std::numeric_limits<int32_t>::max();
  if (seconds >= max) return std::numeric_limits<int32_t>::max();
  // The default rounding mode rounds a half to the even neighbour.
  const int previous = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double rounded = std::nearbyint(seconds);
  // The rounding mode belongs to the whole thread, so the caller's mode is put back.
  std::fesetround(previous);
  return static_cast<int32_t>(rounded);
}

int32_t ZelTqStopwatch::AddClamped(int32_t a, int32_t b) {
  // Negative arguments count as 0, so -5 and 7 give 7. The 64-bit sum cannot overflow before it is
  // compared with the limit.
  const int64_t sum = int64_t{a < 0 ? 0 : a} + int64_t{b < 0 ? 0 : b};
  return sum > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                   : static_cast<int32_t>(sum);
}

}  // namespace ZelkoTQ
