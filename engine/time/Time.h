#pragma once

#include <cstdint>

#include "engine/time/TimeState.h"

namespace Engine {

// Static view of the running context's clock, for game code.
// Inside a fixed step, DeltaTime() is the fixed step and GameTime() the fixed time.
class Time {
 public:
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float TimeScale();
  static void SetTimeScale(float scale);
  static float FixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  static double GameTime();
  static double UnscaledTime();
  static double FixedTime();
  static double RealtimeSinceStartup();
  static int64_t FrameCount();
  static bool InFixedStep();

  // The context binds its clock while it runs; a null clock reads as all zeros.
  static void Bind(TimeState* state);
  static TimeState* Bound();
};

}  // namespace Engine
