#pragma once

namespace Engine {

// An alpha value at a time in [0, 1] along a Gradient.
struct GradientAlphaKey {
  float alpha = 1.0f;
  float time = 0.0f;
};

}  // namespace Engine
