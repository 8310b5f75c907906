#pragma once

#include <cstddef>
#include <vector>

#include "engine/ui/PointerEvent.h"

namespace Engine {

// The seam between the platform and the event system: the platform pushes raw pointer samples as
// they arrive, the current event system drains them once per frame in the Input phase. The queue
// holds at most Capacity samples (the oldest is dropped), so a scene without an event system does
// not grow it for ever.
class PointerInput {
 public:
  static constexpr size_t Capacity = 256;

  // A sample with a non-finite position is dropped.
  static void Push(const PointerEvent& event);
  // Every queued sample, oldest first; the queue is empty afterwards.
  static std::vector<PointerEvent> Drain();
  static size_t Pending() { return _queue.size(); }
  static void Clear();

  // Where the pointer was last seen (a mouse cursor, the last finger position).
  static Vector2 LastPosition() { return _lastPosition; }
  // Whether the platform reports more than the first finger. The event system follows one finger.
  static bool MultiTouchEnabled() { return _multiTouch; }
  static void SetMultiTouchEnabled(bool enabled) { _multiTouch = enabled; }

 private:
  static inline std::vector<PointerEvent> _queue;
  static inline Vector2 _lastPosition;
  static inline bool _multiTouch = true;
};

}  // namespace Engine
