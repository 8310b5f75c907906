#pragma once

#include "engine/ui/PointerEventData.h"

namespace Engine {

// Receives OnPointerDown: a press began on this object (the first in the hit object's parent chain with this
// handler). Components (usually Behaviours) derive from it; the event system calls it only while the
// component is active and enabled.
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

}  // namespace Engine
