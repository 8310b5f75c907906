#pragma once

#include "engine/ui/PointerEventData.h"

namespace Engine {

// Receives OnPointerClick: the press was released over the object that got it. Components (usually
// Behaviours) derive from it; the event system calls it only while the component is active and enabled.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

}  // namespace Engine
