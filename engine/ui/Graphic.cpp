/*
 * Works out a graphic's tint and whether a screen point hits it. Both are computed afresh on each
 * call from the object and its ancestors: canvas groups scale the alpha and can let pointers
 * through, and masks cut the hit area. Raycast makes the general tests first and asks the
 * overridable IsRaycastLocationValid last.
 */
#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

// One non-finite channel rejects the whole colour and the old one stays; finite values are not
// clamped.
void Graphic::SetColor(Engine::Color color) {
  if (!std::isfinite(color.r) || !std::isfinite(color.g) || !std::isfinite(color.b) ||
      !std::isfinite(color.a))
    return;
  _color = color;
}

Engine::Color Graphic::EffectiveColor() const {
  Engine::Color c = _color;
  c.a *= CanvasGroup::EffectiveAlpha(gameObject());
  return c;
}

RectTransform* Graphic::rectTransform() const {
  return dynamic_cast<RectTransform*>(&transform());
}

Canvas* Graphic::canvas() const {
  return gameObject().GetComponentInParent<Canvas>(true);
}

bool Graphic::IsRaycastLocationValid(Vector2, const ScreenRay&) const {
  return true;
}

bool Graphic::Raycast(Vector2 screenPoint, const ScreenRay& camera) const {
  if (!_raycastTarget || !IsActiveAndEnabled() || IsDestroyRequested() || gameObject().IsDestroyRequested())
    return false;
  RectTransform* rect = rectTransform();
  if (!rect || !RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint, camera)) return false;
  if (!CanvasGroup::EffectiveBlocksRaycasts(gameObject())) return false;
  // Each enabled mask from this object up to the root must contain the point, so nested masks clip
  // to their intersection. A mask without a RectTransform clips nothing.
  if (_maskable) {
    for (const Transform* t = &transform(); t != nullptr; t = t->Parent()) {
      for (RectMask* mask : t->gameObject().GetComponents<RectMask>()) {
        if (!mask->IsActiveAndEnabled()) continue;
        RectTransform* area = mask->rectTransform();
        if (area && !RectTransformUtility::RectangleContainsScreenPoint(*area, screenPoint, camera))
          return false;
      }
    }
  }
  return IsRaycastLocationValid(screenPoint, camera);
}

}  // namespace Engine
