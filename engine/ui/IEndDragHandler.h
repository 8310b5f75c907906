#pragma once

#include "engine/ui/PointerEventData.h"

namespace Engine {

// Receives OnEndDrag: the press of a begun drag ended. Components (usually Behaviours) derive from it; the
// event system calls it only while the component is active and enabled.
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace Engine
