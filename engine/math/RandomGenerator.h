#pragma once

#include <array>
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

// Seedable xoshiro128** generator, seeded through splitmix64. Only integer operations and exactly
// rounded float arithmetic (no transcendental functions, no std distributions) are used, so a seed gives
// the same sequence on every compiler, standard library and the browser.
class RandomGenerator {
 public:
  using State = std::array<uint32_t, 4>;

  explicit RandomGenerator(uint32_t seed) { InitState(seed); }

  void InitState(uint32_t seed);
  // The full state, for saving and restoring a sequence. An all-zero state is replaced by a seeded one.
  const State& GetState() const { return s_; }
  void SetState(const State& state);

  uint32_t NextUInt() {
    uint32_t result = Rotl(s_[1] * 5u, 7) * 9u;
    uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
  }

  // Uniform in [0, 1], both ends included (24-bit resolution).
  float Value() { return static_cast<float>(NextUInt() >> 8) / 16777215.0f; }

  // Uniform integer in [min, max): max is never returned; max <= min gives min. Unbiased over any span,
  // including Range(INT_MIN, INT_MAX).
  int Range(int min, int max);
  // Uniform float between min and max, both included; swapped bounds give a value between them as well.
  float Range(float min, float max);

  // Uniform in the unit disc / ball, on the unit sphere, and a uniform random rotation.
  Vector2 InsideUnitCircle();
  Vector3 InsideUnitSphere();
  Vector3 OnUnitSphere();
  Quaternion Rotation();

 private:
  static constexpr uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
  // Uniform in [-1, 1].
  float Signed() { return Value() * 2.0f - 1.0f; }

  State s_{};
};

}  // namespace Engine
