#include "engine/ui/PointerInput.h"

#include <cmath>
#include <utility>

namespace Engine {

void PointerInput::Push(const PointerEvent& event) {
  // A broken sample must not reach the transforms the event system converts it into.
  if (!std::isfinite(event.position.x) || !std::isfinite(event.position.y)) return;
  if (_queue.size() >= Capacity) _queue.erase(_queue.begin());
  _queue.push_back(event);
  _lastPosition = event.position;
}

std::vector<PointerEvent> PointerInput::Drain() {
  return std::exchange(_queue, {});
}

void PointerInput::Clear() {
  _queue.clear();
}

}  // namespace Engine
