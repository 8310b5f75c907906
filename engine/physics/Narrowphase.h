#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/WorldShape.h"

namespace Engine {

// Exact-enough contact between two world shapes: round against round in closed form, round against a
// solid by minimising the solid's signed distance along the round shape's core (a convex function, so
// a golden-section search finds it), solid against solid by separating axes over their polyhedra.
class Narrowphase {
 public:
  struct Result {
    float separation = 0.0f;  // negative when they overlap (the penetration depth)
    Vector3 normal;           // unit, from b toward a: the way to push a out of b
    Vector3 point;            // on b's surface: the point of b that reaches furthest into (or toward) a
  };

  static Result Contact(const WorldShape& a, const WorldShape& b);
};

}  // namespace Engine
