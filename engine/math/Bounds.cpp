/*
 * Finds where a ray enters the box, and formats the box as text.
 */
#include "engine/math/Bounds.h"

#include <ostream>
#include <utility>

namespace Engine {

// Each axis gives the interval of ray distances between its two faces, and the ray is inside the
// box where all three overlap. With x faces at 1 and 3, origin 0 and direction 1, the x interval
// is 1 to 3. Starting tMin at 0 makes boxes behind the origin miss.
std::optional<float> Bounds::IntersectRay(const Ray& ray) const {
  Vector3 lo = Min(), hi = Max();
  const Vector3& o = ray.Origin();
  const Vector3& d = ray.Direction();
  float tMin = 0.0f;
  float tMax = Mathf::Infinity;
  for (int axis = 0; axis < 3; ++axis) {
    if (std::fabs(d[axis]) < 1e-12f) {
      // Parallel to this slab: inside it or never.
      if (o[axis] < lo[axis] || o[axis] > hi[axis]) return std::nullopt;
      continue;
    }
    float inv = 1.0f / d[axis];
    float t0 = (lo[axis] - o[axis]) * inv;
    float t1 = (hi[axis] - o[axis]) * inv;
    // A negative direction meets the upper face first, so the pair is put in order.
    if (t0 > t1) std::swap(t0, t1);
    tMin = Mathf::Max(tMin, t0);
    tMax = Mathf::Min(tMax, t1);
    if (tMin > tMax) return std::nullopt;
  }
  return tMin;
}

std::string Bounds::ToString() const {
  return "Center: " + center.ToString() + ", Extents: " + extents.ToString();
}

std::ostream& operator<<(std::ostream& os, const Bounds& b) {
  return os << "Center: " << b.center << ", Extents: " << b.extents;
}

}  // namespace Engine
