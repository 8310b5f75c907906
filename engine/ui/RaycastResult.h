#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

class Graphic;
class Canvas;

// One graphic under a screen point. Results sort topmost first: higher sorting order, then later in
// drawing order (deeper and later siblings are drawn over earlier ones).
struct RaycastResult {
  Ref<GameObject> gameObject;
  Ref<Graphic> graphic;
  Ref<Canvas> canvas;    // the layer's canvas
  int sortingOrder = 0;  // the layer's order
  int depth = 0;         // drawing order within the layer
  Vector2 screenPosition;
  Vector3 worldPosition;

  bool IsValid() const { return static_cast<bool>(gameObject); }
};

}  // namespace Engine
