#pragma once

#include <cstddef>
#include <vector>

#include "engine/ui/PointerEvent.h"

namespace Engine {

class Context;

// The seam between the platform and the event system: the platform pushes raw pointer samples as
// they arrive, the current event system drains them once per frame in the Input phase. The queue
// holds at most Capacity samples (the oldest is dropped), so a scene without an event system does
// not grow it for ever. Each context has its own queue; the calls without a context act on the
// current context's (with none current, on a process-wide one that a new context resets).
class PointerInput {
 public:
  static constexpr size_t Capacity = 256;

  // A sample with a non-finite position is dropped.
  static void Push(const PointerEvent& event);
  static void Push(Context& context, const PointerEvent& event);
  // Every queued sample, oldest first; the queue is empty afterwards.
  static std::vector<PointerEvent> Drain();
  static size_t Pending();
  static void Clear();
  static void Clear(Context& context);

  // Where the pointer was last seen (a mouse cursor, the last finger position).
  static Vector2 LastPosition();
  // Fingers down now, as the pushed samples tell (a mouse is not counted).
  static int TouchesDown();
  // The most fingers that were down at once since the last call (or since the start); the count
  // starts again from the fingers down now. For gestures of several fingers, which the event system
  // does not follow.
  static int TakePeakTouches();
  // Whether the platform reports more than the first finger. The event system follows one finger.
  static bool MultiTouchEnabled();
  static void SetMultiTouchEnabled(bool enabled);
};

}  // namespace Engine
