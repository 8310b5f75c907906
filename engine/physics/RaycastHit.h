#pragma once

#include "engine/math/Vector3.h"

namespace Engine {

class Collider;
class Rigidbody;

// Where a ray entered a collider.
struct RaycastHit {
  Vector3 point;                   // world space
  Vector3 normal;                  // unit, outward from the collider at the point
  float distance = 0.0f;           // along the ray from its origin
  Collider* collider = nullptr;    // the collider hit
  Rigidbody* rigidbody = nullptr;  // its body; null for a static collider
};

}  // namespace Engine
