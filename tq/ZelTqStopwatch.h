#pragma once

#include <cstdint>

namespace ZelkoTQ {

// Measures real time (the engine's unscaled clock, so it runs on at time scale 0) between starts and
// stops, adding up the stretches until it is reset.
class ZelTqStopwatch {
 public:
  void Start();
  void Stop();
  // Zero and stopped.
  void Reset();
  // Zero and running.
  void Restart();
  bool IsRunning() const { return _running; }
  double ElapsedSeconds() const;
  // The elapsed seconds rounded to the nearest whole second, a half to the even neighbour, and held
  // within a 32-bit integer.
  int32_t ElapsedWholeSeconds() const { return RoundSeconds(ElapsedSeconds()); }

  static int32_t RoundSeconds(double seconds);
  // a + b held within [0, INT32_MAX] (durations and counts are never negative).
  static int32_t AddClamped(int32_t a, int32_t b);

 private:
  static double Now();

  bool _running = false;
  double _startedAt = 0.0;
  double _elapsed = 0.0;
};

}  // namespace ZelkoTQ
