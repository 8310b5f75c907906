#pragma once

#include <functional>
#include <optional>

#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

class RectTransform;

// How a canvas drawn through a camera turns a screen point into a ray. Empty means a screen-space
// overlay canvas, whose world space is the screen's pixel space (x right, y up, looking along +z).
using ScreenRay = std::function<Ray(Vector2 screenPoint)>;

// Conversions between screen points and a rectangle's plane. A rectangle scaled flat to a line or a
// point, or seen edge-on, has no point under the screen point: the answers are nullopt / false.
class RectTransformUtility {
 public:
  RectTransformUtility() = delete;

  // The point where the screen point's ray meets the rectangle's plane, in the rectangle's local space.
  static std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                                   Vector2 screenPoint,
                                                                   const ScreenRay& camera = {});
  // The same point in world space.
  static std::optional<Vector3> ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                                   Vector2 screenPoint,
                                                                   const ScreenRay& camera = {});
  // Whether that point lies in Rect() (lower edges inclusive, upper edges exclusive).
  static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                           const ScreenRay& camera = {});
  // Overlay: the ray from the screen point into the screen; otherwise the camera's ray.
  static Ray ScreenPointToRay(Vector2 screenPoint, const ScreenRay& camera = {});
};

}  // namespace Engine
