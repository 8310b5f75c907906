/*
 * Turns scripted gestures into pointer events. The gestures go through Send, which queues one
 * event and runs one frame, while Queue alone leaves the event for a later frame.
 */
#include "engine/platform/headless/HeadlessPointer.h"

#include "engine/ui/PointerInput.h"

namespace Engine {

// Clears the platform's queue, so create every pointer before queueing events with any of them.
HeadlessPointer::HeadlessPointer(HeadlessPlatform& platform, int pointerId, PointerKind kind)
    : _platform(platform), _pointerId(pointerId), _kind(kind) {
  PointerInput::Clear(_platform.context());
}

void HeadlessPointer::Queue(PointerPhase phase, Vector2 position) {
  PointerInput::Push(_platform.context(),
                     PointerEvent{phase, position, _pointerId, _kind, InputButton::Left});
}

void HeadlessPointer::Send(PointerPhase phase, Vector2 position) {
  Queue(phase, position);
  _platform.Step();
}

void HeadlessPointer::Down(Vector2 position) {
  Send(PointerPhase::Down, position);
}

void HeadlessPointer::Move(Vector2 position) {
  Send(PointerPhase::Move, position);
}

void HeadlessPointer::Up(Vector2 position) {
  Send(PointerPhase::Up, position);
}

void HeadlessPointer::Cancel(Vector2 position) {
  Send(PointerPhase::Cancel, position);
}

void HeadlessPointer::Tap(Vector2 position) {
  Down(position);
  Up(position);
}

// At least one step also keeps the division below from dividing by zero. From x 0 to 10 in 4
// steps, the moves land on 2.5, 5, 7.5 and 10, six frames in all.
void HeadlessPointer::Drag(Vector2 from, Vector2 to, int steps) {
  if (steps < 1) steps = 1;
  Down(from);
  for (int i = 1; i <= steps; ++i)
    Move(Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
  Up(to);
}

}  // namespace Engine
