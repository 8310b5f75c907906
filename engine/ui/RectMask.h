#pragma once

#include "engine/core/Behaviour.h"

namespace Engine {

class RectTransform;

// Clips the maskable graphics of its subtree to its own rectangle: the renderer draws only their
// part inside it, and the event system ignores hits outside it.
class RectMask : public Behaviour {
 public:
  RectTransform* rectTransform() const;
};

}  // namespace Engine
