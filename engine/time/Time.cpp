/*
 * Forwards static calls to one process-wide TimeState pointer, which Bind sets. Getters go through
 * Read, which substitutes a default clock while nothing is bound; setters use the pointer directly
 * and do nothing then.
 */
#include "engine/time/Time.h"

namespace Engine {
namespace {

TimeState*& Current() {
  static TimeState* state = nullptr;
  return state;
}

// The fallback is a default-constructed clock, so unbound reads give a time scale of 1.
const TimeState& Read() {
  static const TimeState empty;
  TimeState* state = Current();
  return state ? *state : empty;
}

}  // namespace

float Time::DeltaTime() {
  return Read().DeltaTime();
}
float Time::UnscaledDeltaTime() {
  return Read().UnscaledDeltaTime();
}
float Time::TimeScale() {
  return Read().TimeScale();
}
void Time::SetTimeScale(float scale) {
  if (Current()) Current()->SetTimeScale(scale);
}
float Time::FixedDeltaTime() {
  return Read().FixedDeltaTime();
}
void Time::SetFixedDeltaTime(float seconds) {
  if (Current()) Current()->SetFixedDeltaTime(seconds);
}
double Time::GameTime() {
  return Read().GameTime();
}
double Time::UnscaledTime() {
  return Read().UnscaledTime();
}
double Time::FixedTime() {
  return Read().FixedTime();
}
double Time::RealtimeSinceStartup() {
  return Read().RealtimeSinceStartup();
}
int64_t Time::FrameCount() {
  return Read().FrameCount();
}
bool Time::InFixedStep() {
  return Read().InFixedStep();
}
// Stores the pointer without taking ownership, so the clock must stay alive until another, or
// null, is bound.
void Time::Bind(TimeState* state) {
  Current() = state;
}
TimeState* Time::Bound() {
  return Current();
}

}  // namespace Engine
