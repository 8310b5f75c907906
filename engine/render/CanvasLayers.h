#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/GameObject.h"

namespace Engine {

class Canvas;
class Graphic;

// The UI as drawn: every layer (a root canvas, or a nested canvas that overrides sorting) with its
// graphics in drawing order (a parent before its children, siblings in order), and the layers from
// the bottom up: lower sorting order first, layers of one order in scene order. The event system hit
// tests the same layers top down, so what is drawn on top takes the pointer. Inactive objects and
// disabled canvases draw nothing of their subtree. Rebuilt each frame into the same buffers.
class CanvasLayers {
 public:
  struct Layer {
    Canvas* canvas = nullptr;
    int order = 0;
    size_t index = 0;  // scene order
    std::vector<Graphic*> graphics;
  };

  void Collect(const std::vector<GameObject*>& roots);
  // Drawing order, bottom layer first.
  const std::vector<const Layer*>& Ordered() const { return _ordered; }

 private:
  void Visit(GameObject& go, int layer);

  std::vector<Layer> _layers;
  size_t _count = 0;
  std::vector<const Layer*> _ordered;
};

}  // namespace Engine
