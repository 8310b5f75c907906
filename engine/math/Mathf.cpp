#include "engine/math/Mathf.h"

namespace Engine {

namespace {

// Lattice coordinate reduced to [0, 256): the noise repeats every 256 units, which keeps the integer
// conversion defined for any finite input.
int WrapLattice(float f) {
  float m = std::fmod(f, 256.0f);
  if (m < 0.0f) m += 256.0f;
  return static_cast<int>(m) & 255;
}

uint32_t HashLattice(int ix, int iy) {
  uint32_t h = static_cast<uint32_t>(ix & 255) * 0x8da6b343u ^ static_cast<uint32_t>(iy & 255) * 0xd8163841u;
  h ^= h >> 15;
  h *= 0x2c1b3c6du;
  h ^= h >> 12;
  h *= 0x297a2d39u;
  h ^= h >> 15;
  return h;
}

// Dot product of the offset with one of eight lattice gradients.
float NoiseGradient(uint32_t hash, float dx, float dy) {
  switch (hash & 7u) {
    case 0:
      return dx + dy;
    case 1:
      return -dx + dy;
    case 2:
      return dx - dy;
    case 3:
      return -dx - dy;
    case 4:
      return dx;
    case 5:
      return -dx;
    case 6:
      return dy;
    default:
      return -dy;
  }
}

float Fade(float t) {
  return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

}  // namespace

float Mathf::PerlinNoise(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
  float fx = std::floor(x);
  float fy = std::floor(y);
  float tx = x - fx;
  float ty = y - fy;
  int ix = WrapLattice(fx);
  int iy = WrapLattice(fy);

  float n00 = NoiseGradient(HashLattice(ix, iy), tx, ty);
  float n10 = NoiseGradient(HashLattice(ix + 1, iy), tx - 1.0f, ty);
  float n01 = NoiseGradient(HashLattice(ix, iy + 1), tx, ty - 1.0f);
  float n11 = NoiseGradient(HashLattice(ix + 1, iy + 1), tx - 1.0f, ty - 1.0f);

  float u = Fade(tx);
  float v = Fade(ty);
  float nx0 = LerpUnclamped(n00, n10, u);
  float nx1 = LerpUnclamped(n01, n11, u);
  float n = LerpUnclamped(nx0, nx1, v);
  return Clamp01(0.5f + 0.5f * n);
}

}  // namespace Engine
