#pragma once

#include "engine/ui/PointerEventData.h"

namespace Engine {

// Receives OnPointerExit: the pointer left this object and its children (a finger: also after it was lifted).
// Components (usually Behaviours) derive from it; the event system calls it only while the component is
// active and enabled.
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

}  // namespace Engine
