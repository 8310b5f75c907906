#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Connection.h"
#include "engine/ui/RectTransformUtility.h"

namespace Engine {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// The root of a drawn and hit-tested UI tree. A root screen-space overlay canvas owns its
// RectTransform: it covers the screen, with one world unit per pixel divided by ScaleFactor(), and
// follows Screen::Changed. Layers are drawn by SortingOrder (higher on top); a canvas nested in
// another is part of the outer one's layer unless it overrides sorting. Needs a RectTransform (an
// error is logged otherwise). Camera canvases keep the rectangle they were given and hit-test through
// EventRay(), which the camera sets.
class Canvas : public Behaviour {
 public:
  Engine::RenderMode RenderMode() const { return _renderMode; }
  void SetRenderMode(Engine::RenderMode mode);
  int SortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }
  // For a nested canvas: draw as a layer of its own, at its own sorting order.
  bool OverrideSorting() const { return _overrideSorting; }
  void SetOverrideSorting(bool value) { _overrideSorting = value; }
  // Layout units to pixels; a non-finite or non-positive factor is refused with an error.
  float ScaleFactor() const { return _scaleFactor; }
  void SetScaleFactor(float factor);
  const ScreenRay& EventRay() const { return _eventRay; }
  void SetEventRay(ScreenRay ray) { _eventRay = std::move(ray); }

  // No canvas above this one.
  bool IsRootCanvas() const;
  // The outermost canvas of this tree (itself for a root).
  Canvas& RootCanvas();
  // A layer root: a root canvas, or a nested one that overrides sorting.
  bool IsLayerRoot() const { return IsRootCanvas() || _overrideSorting; }
  // The order of this canvas's layer: its own for a layer root, else the enclosing layer's.
  int EffectiveSortingOrder() const;
  RectTransform* rectTransform() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void FitToScreen();

  Engine::RenderMode _renderMode = Engine::RenderMode::ScreenSpaceOverlay;
  int _sortingOrder = 0;
  bool _overrideSorting = false;
  float _scaleFactor = 1.0f;
  ScreenRay _eventRay;
  Connection _screenChanged;
};

}  // namespace Engine
