#include "engine/time/TimeState.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void TimeState::BeginFrame(double realtimeSinceStartup) {
  // Time starts at 0, so the first frame's delta is the time since start-up.
  double unscaled = std::max(0.0, realtimeSinceStartup - _lastFrameRealtime);
  _lastFrameRealtime = realtimeSinceStartup;
  _realtime = realtimeSinceStartup;
  _unscaledDeltaTime = static_cast<float>(unscaled);
  _unscaledTime += unscaled;
  const float capped = std::min(_unscaledDeltaTime, _maximumDeltaTime);
  _deltaTime = capped * _timeScale;
  _gameTime += _deltaTime;
  ++_frameCount;
}

bool TimeState::FixedStepDue() const {
  // A small tolerance keeps 0.02 s frames from skipping a step through rounding.
  return _fixedTime + _fixedDeltaTime <= _gameTime + 1e-7;
}

void TimeState::BeginFixedStep() {
  _fixedTime += _fixedDeltaTime;
  ++_fixedStepCount;
  _inFixedStep = true;
}

void TimeState::EndFixedStep() {
  _inFixedStep = false;
}

void TimeState::SetTimeScale(float scale) {
  _timeScale = std::isfinite(scale) && scale > 0.0f ? scale : 0.0f;
}

void TimeState::SetFixedDeltaTime(float seconds) {
  if (std::isfinite(seconds) && seconds >= 0.0001f) _fixedDeltaTime = seconds;
}

void TimeState::SetMaximumDeltaTime(float seconds) {
  if (std::isfinite(seconds) && seconds > 0.0f) _maximumDeltaTime = seconds;
}

}  // namespace Engine
