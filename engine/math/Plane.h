#pragma once

#include <cmath>
#include <iosfwd>
#include <optional>
#include <string>

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace Engine {

// The points p with Dot(Normal(), p) + Distance() == 0. The normal is kept unit length (a zero normal
// stays zero, making every distance 0 and every raycast miss).
class Plane {
 public:
  constexpr Plane() = default;
  Plane(const Vector3& normal, float distance) : normal_(normal.Normalized()), distance_(distance) {}
  Plane(const Vector3& normal, const Vector3& point)
      : normal_(normal.Normalized()), distance_(-Vector3::Dot(normal_, point)) {}
  // Through three points; clockwise a, b, c (seen from the front) face the normal towards the viewer.
  Plane(const Vector3& a, const Vector3& b, const Vector3& c) : Plane(Vector3::Cross(b - a, c - a), a) {}

  const Vector3& Normal() const { return normal_; }
  void SetNormal(const Vector3& normal) { normal_ = normal.Normalized(); }
  float Distance() const { return distance_; }
  void SetDistance(float distance) { distance_ = distance; }

  // Signed: positive on the side the normal points to.
  float GetDistanceToPoint(const Vector3& p) const { return Vector3::Dot(normal_, p) + distance_; }
  bool GetSide(const Vector3& p) const { return GetDistanceToPoint(p) > 0.0f; }
  bool SameSide(const Vector3& a, const Vector3& b) const {
    float da = GetDistanceToPoint(a), db = GetDistanceToPoint(b);
    return (da > 0.0f && db > 0.0f) || (da <= 0.0f && db <= 0.0f);
  }
  Vector3 ClosestPointOnPlane(const Vector3& p) const { return p - normal_ * GetDistanceToPoint(p); }
  Plane Flipped() const { return Plane(-normal_, -distance_); }

  // Distance along the ray to the plane when the ray hits it in front of its origin; nullopt when the ray
  // is parallel to the plane, points away from it or starts on it.
  std::optional<float> Raycast(const Ray& ray) const {
    float vdot = Vector3::Dot(ray.Direction(), normal_);
    float ndot = -Vector3::Dot(ray.Origin(), normal_) - distance_;
    if (std::fabs(vdot) < 1e-6f) return std::nullopt;
    float enter = ndot / vdot;
    if (!(enter > 0.0f)) return std::nullopt;
    return enter;
  }

  std::string ToString() const;

 private:
  Vector3 normal_;
  float distance_ = 0.0f;
};

std::ostream& operator<<(std::ostream& os, const Plane& p);

}  // namespace Engine
