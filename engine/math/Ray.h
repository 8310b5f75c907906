/*
 * Normalizes the direction in both the constructor and SetDirection, so a distance given to
 * GetPoint is a true length along the ray.
 */
#pragma once

#include <iosfwd>
#include <string>

#include "engine/math/Vector3.h"

namespace Engine {

// Half-line from an origin along a unit direction (a zero direction stays zero).
class Ray {
 public:
  constexpr Ray() = default;
  Ray(const Vector3& origin, const Vector3& direction)
      : origin_(origin), direction_(direction.Normalized()) {}

  const Vector3& Origin() const { return origin_; }
  void SetOrigin(const Vector3& origin) { origin_ = origin; }
  const Vector3& Direction() const { return direction_; }
  void SetDirection(const Vector3& direction) { direction_ = direction.Normalized(); }

  // A negative distance lands behind the origin. Origin (1, 0, 0) with direction set from (0, 0,
  // 5) and distance 2 gives (1, 0, 2).
  Vector3 GetPoint(float distance) const { return origin_ + direction_ * distance; }

  std::string ToString() const;

 private:
  Vector3 origin_;
  Vector3 direction_;
};

std::ostream& operator<<(std::ostream& os, const Ray& r);

}  // namespace Engine
