#pragma once

#include <cstdint>

namespace Engine {

// The clock of one engine context. The platform feeds it real time; the frame loop reads scaled,
// unscaled and fixed time from it. Times are kept in double so long sessions do not lose precision;
// the deltas handed to game code are float.
class TimeState {
 public:
  static constexpr float DefaultFixedDeltaTime = 0.02f;
  static constexpr float DefaultMaximumDeltaTime = 1.0f / 3.0f;

  // Starts a frame at the given real time (seconds since start-up; the clock starts at 0).
  void BeginFrame(double realtimeSinceStartup);

  // Fixed steps due this frame: game time not yet covered by fixed steps, in whole steps.
  bool FixedStepDue() const;
  void BeginFixedStep();
  void EndFixedStep();

  float DeltaTime() const { return _inFixedStep ? _fixedDeltaTime : _deltaTime; }
  float UnscaledDeltaTime() const { return _inFixedStep ? _fixedDeltaTime : _unscaledDeltaTime; }
  float TimeScale() const { return _timeScale; }
  void SetTimeScale(float scale);
  float FixedDeltaTime() const { return _fixedDeltaTime; }
  void SetFixedDeltaTime(float seconds);
  float MaximumDeltaTime() const { return _maximumDeltaTime; }
  void SetMaximumDeltaTime(float seconds);

  double GameTime() const { return _inFixedStep ? _fixedTime : _gameTime; }
  double UnscaledTime() const { return _unscaledTime; }
  double FixedTime() const { return _fixedTime; }
  double RealtimeSinceStartup() const { return _realtime; }
  // Real time read live from the platform between frames (equals the frame's value in headless runs).
  void SetRealtimeNow(double realtime) { _realtime = realtime; }
  int64_t FrameCount() const { return _frameCount; }
  int64_t FixedStepCount() const { return _fixedStepCount; }
  bool InFixedStep() const { return _inFixedStep; }

 private:
  float _deltaTime = 0.0f;
  float _unscaledDeltaTime = 0.0f;
  float _timeScale = 1.0f;
  float _fixedDeltaTime = DefaultFixedDeltaTime;
  float _maximumDeltaTime = DefaultMaximumDeltaTime;
  double _gameTime = 0.0;
  double _unscaledTime = 0.0;
  double _fixedTime = 0.0;
  double _realtime = 0.0;
  double _lastFrameRealtime = 0.0;
  int64_t _frameCount = 0;
  int64_t _fixedStepCount = 0;
  bool _inFixedStep = false;
};

}  // namespace Engine
