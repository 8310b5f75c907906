#pragma once

#include "engine/ui/PointerEventData.h"

namespace Engine {

// Receives OnPointerUp: the press that went down on this object ended, wherever the pointer is. Components
// (usually Behaviours) derive from it; the event system calls it only while the component is active and
// enabled.
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

}  // namespace Engine
