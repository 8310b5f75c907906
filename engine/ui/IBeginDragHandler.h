#pragma once

#include "engine/ui/PointerEventData.h"

namespace Engine {

// Receives OnBeginDrag: the pressed pointer moved past the event system's drag threshold (once per press).
// Components (usually Behaviours) derive from it; the event system calls it only while the component is
// active and enabled.
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

}  // namespace Engine
