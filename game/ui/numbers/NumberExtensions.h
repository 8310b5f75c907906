#pragma once

// Small numeric helpers of the game code (no namespace, as the game uses them everywhere).
class NumberExtensions {
 public:
  NumberExtensions() = delete;

  // Clamps `value` into the range between the smaller and the larger edge, in whichever order they come.
  static float Clamp(float value, float edge1, float edge2) {
    float min = edge1 < edge2 ? edge1 : edge2;
    float max = edge1 > edge2 ? edge1 : edge2;
    if (value < min) return min;
    if (value > max) return max;
    return value;
  }
};
