#pragma once

#include <functional>
#include <memory>

#include "engine/routine/RoutineHandle.h"

namespace Engine {

// What a routine waits for at a `co_yield`. Every wait lasts at least until the next frame,
// except a wait for another routine that has already finished.
struct WaitInstruction {
  enum class Kind { NextFrame, Seconds, Realtime, Until, While, FixedStep, Routine };
  Kind kind = Kind::NextFrame;
  double seconds = 0.0;
  std::function<bool()> condition;
  RoutineHandle routine;
};

namespace Wait {
WaitInstruction NextFrame();
// Seconds of scaled game time; stands still while the time scale is 0.
WaitInstruction Seconds(float seconds);
// Seconds of real time; runs on at time scale 0.
WaitInstruction Realtime(float seconds);
// Checked once per frame from the next frame on; the routine resumes on the first frame it holds.
WaitInstruction Until(std::function<bool()> condition);
WaitInstruction While(std::function<bool()> condition);
// Resumes right after the next physics step.
WaitInstruction FixedStep();
// Resumes when the other routine finishes or is stopped (at once if it is not running).
WaitInstruction For(RoutineHandle routine);
}  // namespace Wait

}  // namespace Engine
