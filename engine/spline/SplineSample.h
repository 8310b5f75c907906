#pragma once

#include "engine/math/Vector3.h"

namespace Engine {

// A point of a spline: where it is and which way the curve runs there (unit length; zero where
// the spline has no length).
struct SplineSample {
  Vector3 position;
  Vector3 direction;
};

}  // namespace Engine
