/*
 * Walks the scene depth first and gathers its graphics into layers. Visit passes the current layer
 * down as an index, -1 while no canvas has been met, and Collect sorts the layers once the walk is
 * over. Layer slots past _count are spares whose vectors keep their capacity.
 */
#include "engine/render/CanvasLayers.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace Engine {

void CanvasLayers::Collect(const std::vector<GameObject*>& roots) {
  for (size_t i = 0; i < _count; ++i) _layers[i].graphics.clear();
  _count = 0;
  for (GameObject* root : roots) Visit(*root, -1);
  // Pointers into _layers are taken only after the walk, because emplace_back in Visit can move
  // the elements.
  _ordered.clear();
  for (size_t i = 0; i < _count; ++i) {
    _layers[i].order = _layers[i].canvas->SortingOrder();
    _ordered.push_back(&_layers[i]);
  }
  std::sort(_ordered.begin(), _ordered.end(), [](const Layer* a, const Layer* b) {
    return a->order != b->order ? a->order < b->order : a->index < b->index;
  });
}

void CanvasLayers::Visit(GameObject& go, int layer) {
  if (!go.ActiveInHierarchy() || go.IsDestroyRequested()) return;
  for (const auto& component : go.Components()) {
    auto* canvas = dynamic_cast<Canvas*>(component.get());
    if (!canvas || canvas->IsDestroyRequested()) continue;
    if (!canvas->Enabled()) return;
    // A nested canvas that does not override sorting keeps the layer passed in, so its graphics
    // join the enclosing canvas's.
    if (layer < 0 || canvas->OverrideSorting()) {
      if (_count == _layers.size()) _layers.emplace_back();
      Layer& added = _layers[_count];
      added.canvas = canvas;
      added.index = _count;
      added.graphics.clear();
      layer = static_cast<int>(_count++);
    }
    break;
  }
  if (layer >= 0) {
    for (const auto& component : go.Components()) {
      if (auto* graphic = dynamic_cast<Graphic*>(component.get()); graphic && !graphic->IsDestroyRequested())
        _layers[static_cast<size_t>(layer)].graphics.push_back(graphic);
    }
  }
  for (Transform* child : go.transform().Children()) Visit(child->gameObject(), layer);
}

}  // namespace Engine
