#pragma once

#include "engine/math/Vector3.h"

namespace Engine {

class Collider;

// One point where two colliders touch, as seen by one of them.
struct ContactPoint {
  Vector3 point;                      // where the two surfaces meet once the overlap is resolved
  Vector3 normal;                     // unit, from the other collider toward this one
  float separation = 0.0f;            // negative while they overlap, before the overlap is resolved
  Collider* thisCollider = nullptr;   // the receiver's collider
  Collider* otherCollider = nullptr;  // the collider it touched
};

}  // namespace Engine
