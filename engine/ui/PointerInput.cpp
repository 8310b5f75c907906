/*
 * Buffers pointer samples per context until the next drain, and keeps the last position and the
 * finger counts beside the queue. A push updates them together, while draining or clearing empties
 * only the queue, so a finger still held stays counted. With no current context the calls share
 * one static state, which the registered reset replaces.
 */
#include "engine/ui/PointerInput.h"

#include <cmath>
#include <utility>

#include "engine/core/Context.h"
#include "engine/core/StaticFacades.h"

namespace Engine {
namespace {

struct PointerState {
  std::vector<PointerEvent> queue;
  Vector2 lastPosition;
  bool multiTouch = true;
  int touchesDown = 0;
  int peakTouches = 0;
};

PointerState& NoContextPointers() {
  static PointerState state;
  return state;
}

PointerState& CurrentPointers() {
  Context* context = Context::Current();
  return context ? context->Slot<PointerState>() : NoContextPointers();
}

const StaticFacades::Registrar pointerInputRegistrar("Engine::PointerInput",
                                                     [] { NoContextPointers() = PointerState(); });

void PushInto(PointerState& state, const PointerEvent& event) {
  // A broken sample must not reach the transforms the event system converts it into.
  if (!std::isfinite(event.position.x) || !std::isfinite(event.position.y)) return;
  // Dropping the oldest sample leaves the finger counts right, because they were updated when it
  // was pushed.
  if (state.queue.size() >= PointerInput::Capacity) state.queue.erase(state.queue.begin());
  state.queue.push_back(event);
  state.lastPosition = event.position;
  if (event.kind != PointerKind::Touch) return;
  if (event.phase == PointerPhase::Down) {
    ++state.touchesDown;
  } else if (event.phase == PointerPhase::Up || event.phase == PointerPhase::Cancel) {
    // A release whose press was not pushed must not take the count below zero.
    state.touchesDown = state.touchesDown > 0 ? state.touchesDown - 1 : 0;
  }
  if (state.touchesDown > state.peakTouches) state.peakTouches = state.touchesDown;
}

}  // namespace

void PointerInput::Push(const PointerEvent& event) {
  PushInto(CurrentPointers(), event);
}

void PointerInput::Push(Context& context, const PointerEvent& event) {
  PushInto(context.Slot<PointerState>(), event);
}

std::vector<PointerEvent> PointerInput::Drain() {
  // Takes the queue and leaves an empty one, so samples pushed while the caller works through the
  // result wait for the next drain.
  return std::exchange(CurrentPointers().queue, {});
}

size_t PointerInput::Pending() {
  return CurrentPointers().queue.size();
}

void PointerInput::Clear() {
  CurrentPointers().queue.clear();
}

void PointerInput::Clear(Context& context) {
  context.Slot<PointerState>().queue.clear();
}

Vector2 PointerInput::LastPosition() {
  return CurrentPointers().lastPosition;
}

int PointerInput::TouchesDown() {
  return CurrentPointers().touchesDown;
}

int PointerInput::TakePeakTouches() {
  PointerState& state = CurrentPointers();
  // The new peak starts at the fingers still held: with a peak of 3 and 1 finger down, this
  // returns 3 and stores 1.
  return std::exchange(state.peakTouches, state.touchesDown);
}

bool PointerInput::MultiTouchEnabled() {
  return CurrentPointers().multiTouch;
}

void PointerInput::SetMultiTouchEnabled(bool enabled) {
  CurrentPointers().multiTouch = enabled;
}

}  // namespace Engine
