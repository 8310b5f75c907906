/*
 * Builds the WaitInstruction values a routine yields; each function sets the kind and just the
 * field that RoutineRunner reads for it.
 */
#include "engine/routine/Wait.h"

#include <utility>

namespace Engine::Wait {

// A default instruction already has the kind NextFrame.
WaitInstruction NextFrame() { return {}; }

WaitInstruction Seconds(float seconds) {
  WaitInstruction w;
  w.kind = WaitInstruction::Kind::Seconds;
  w.seconds = seconds;
  return w;
}

WaitInstruction Realtime(float seconds) {
  WaitInstruction w;
  w.kind = WaitInstruction::Kind::Realtime;
  w.seconds = seconds;
  return w;
}

// The condition is called in later frames, so whatever it captures by reference must outlive the
// wait.
WaitInstruction Until(std::function<bool()> condition) {
  WaitInstruction w;
  w.kind = WaitInstruction::Kind::Until;
  w.condition = std::move(condition);
  return w;
}

WaitInstruction While(std::function<bool()> condition) {
  WaitInstruction w;
  w.kind = WaitInstruction::Kind::While;
  w.condition = std::move(condition);
  return w;
}

WaitInstruction FixedStep() {
  WaitInstruction w;
  w.kind = WaitInstruction::Kind::FixedStep;
  return w;
}

WaitInstruction For(RoutineHandle routine) {
  WaitInstruction w;
  w.kind = WaitInstruction::Kind::Routine;
  w.routine = std::move(routine);
  return w;
}

}  // namespace Engine::Wait
