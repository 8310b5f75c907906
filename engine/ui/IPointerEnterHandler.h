#pragma once

#include "engine/ui/PointerEventData.h"

namespace Engine {

// Receives OnPointerEnter: the pointer moved onto this object or one of its children (a finger: when it went
// down there). Components (usually Behaviours) derive from it; the event system calls it only while the
// component is active and enabled.
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

}  // namespace Engine
