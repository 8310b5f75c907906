#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/math/Plane.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

Ray RectTransformUtility::ScreenPointToRay(Vector2 screenPoint, const ScreenRay& camera) {
  if (camera) return camera(screenPoint);
  return Ray(Vector3(screenPoint.x, screenPoint.y, -100.0f), Vector3::Forward());
}

std::optional<Vector3> RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                                                Vector2 screenPoint,
                                                                                const ScreenRay& camera) {
  const Matrix4x4& m = rect.LocalToWorldMatrix();
  Vector4 xAxis = m.GetColumn(0), yAxis = m.GetColumn(1);
  Vector3 normal = Vector3::Cross(Vector3(xAxis.x, xAxis.y, xAxis.z), Vector3(yAxis.x, yAxis.y, yAxis.z));
  // A rectangle scaled to zero along x or y covers no area: it must not catch every point of its plane.
  if (normal.SqrMagnitude() < 1e-12f) return std::nullopt;
  Vector3 origin = m.GetPosition();
  if (!camera) {
    // The overlay ray is a line along z through the point: an element moved in front of the
    // nominal ray origin is still under the finger.
    if (std::fabs(normal.z) < 1e-6f * normal.Magnitude()) return std::nullopt;
    float z =
        origin.z - (normal.x * (screenPoint.x - origin.x) + normal.y * (screenPoint.y - origin.y)) / normal.z;
    Vector3 world(screenPoint.x, screenPoint.y, z);
    if (!world.IsFinite()) return std::nullopt;
    return world;
  }
  Ray ray = camera(screenPoint);
  std::optional<float> distance = Plane(normal, origin).Raycast(ray);
  if (!distance) return std::nullopt;
  Vector3 world = ray.GetPoint(*distance);
  if (!world.IsFinite()) return std::nullopt;
  return world;
}

std::optional<Vector2> RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                                                Vector2 screenPoint,
                                                                                const ScreenRay& camera) {
  std::optional<Vector3> world = ScreenPointToWorldPointInRectangle(rect, screenPoint, camera);
  if (!world) return std::nullopt;
  Vector3 local = rect.InverseTransformPoint(*world);
  return Vector2(local.x, local.y);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                        const ScreenRay& camera) {
  std::optional<Vector2> local = ScreenPointToLocalPointInRectangle(rect, screenPoint, camera);
  return local && rect.Rect().Contains(*local);
}

}  // namespace Engine
