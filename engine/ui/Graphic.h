#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransformUtility.h"

namespace Engine {

class Canvas;
class RectTransform;

// Something drawn in a canvas: a coloured rectangle the renderer fills in its own way (image, text).
// Graphics with RaycastTarget() are what pointers hit; the topmost one under the pointer takes the
// event, so a raycast target blocks everything drawn below it.
class Graphic : public Behaviour {
 public:
  Engine::Color Color() const { return _color; }
  void SetColor(Engine::Color color);
  bool RaycastTarget() const { return _raycastTarget; }
  void SetRaycastTarget(bool value) { _raycastTarget = value; }
  // Clipped by RectMasks above it.
  bool Maskable() const { return _maskable; }
  void SetMaskable(bool value) { _maskable = value; }

  // The colour the renderer draws: Color() with its alpha multiplied by the canvas groups above.
  Engine::Color EffectiveColor() const;
  RectTransform* rectTransform() const;
  // The nearest canvas at or above this object (null outside a canvas).
  Canvas* canvas() const;

  // Whether a pointer at the screen point hits this graphic: active, enabled, a raycast target, not
  // let through by a canvas group, inside its rectangle and inside every mask that clips it.
  bool Raycast(Vector2 screenPoint, const ScreenRay& camera = {}) const;

 protected:
  // A finer test for subclasses (an alpha-tested sprite, for example); the rectangle test has passed.
  virtual bool IsRaycastLocationValid(Vector2 screenPoint, const ScreenRay& camera) const;

 private:
  Engine::Color _color = Engine::Color::White();
  bool _raycastTarget = true;
  bool _maskable = true;
};

}  // namespace Engine
