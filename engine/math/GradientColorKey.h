#pragma once

#include "engine/math/Color.h"

namespace Engine {

// A colour at a time in [0, 1] along a Gradient; its alpha is ignored (alpha has its own keys).
struct GradientColorKey {
  Color color;
  float time = 0.0f;
};

}  // namespace Engine
