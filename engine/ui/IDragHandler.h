#pragma once

#include "engine/ui/PointerEventData.h"

namespace Engine {

// Receives OnDrag: the pressed pointer moved, once a drag has begun (also on the move that begins it).
// Components (usually Behaviours) derive from it; the event system calls it only while the component is
// active and enabled.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};

}  // namespace Engine
