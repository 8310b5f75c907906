#include "engine/math/RandomGenerator.h"

namespace Engine {

namespace {

uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

}  // namespace

void RandomGenerator::InitState(uint32_t seed) {
  uint64_t x = seed;
  uint64_t a = SplitMix64(x);
  uint64_t b = SplitMix64(x);
  s_ = {static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32), static_cast<uint32_t>(b),
        static_cast<uint32_t>(b >> 32)};
  // xoshiro must not start from all zeros (it would stay there); splitmix practically never yields it.
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

void RandomGenerator::SetState(const State& state) {
  s_ = state;
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) InitState(0);
}

int RandomGenerator::Range(int min, int max) {
  if (max <= min) return min;
  // The span fits in 32 unsigned bits for every pair of ints (at most 2^32 - 1).
  uint32_t span = static_cast<uint32_t>(max) - static_cast<uint32_t>(min);
  // Reject the lowest (2^32 mod span) values so every residue is equally likely.
  uint32_t threshold = (0u - span) % span;
  uint32_t r;
  do {
    r = NextUInt();
  } while (r < threshold);
  // Modular conversion back to int is well defined in C++20.
  return static_cast<int>(static_cast<uint32_t>(min) + r % span);
}

float RandomGenerator::Range(float min, float max) {
  float t = Value();
  float r = min * (1.0f - t) + max * t;  // exactly min at t = 0 and max at t = 1
  float lo = Mathf::Min(min, max), hi = Mathf::Max(min, max);
  return Mathf::Clamp(r, lo, hi);
}

Vector2 RandomGenerator::InsideUnitCircle() {
  for (;;) {
    Vector2 p{Signed(), Signed()};
    if (p.SqrMagnitude() <= 1.0f) return p;
  }
}

Vector3 RandomGenerator::InsideUnitSphere() {
  for (;;) {
    Vector3 p{Signed(), Signed(), Signed()};
    if (p.SqrMagnitude() <= 1.0f) return p;
  }
}

Vector3 RandomGenerator::OnUnitSphere() {
  for (;;) {
    Vector3 p{Signed(), Signed(), Signed()};
    float sq = p.SqrMagnitude();
    // Points too near the centre would lose precision when scaled up.
    if (sq <= 1.0f && sq > 1e-4f) return p / std::sqrt(sq);
  }
}

Quaternion RandomGenerator::Rotation() {
  // A uniform point in the 4D ball, projected onto the sphere, is a uniform rotation.
  for (;;) {
    Quaternion q{Signed(), Signed(), Signed(), Signed()};
    float sq = Quaternion::Dot(q, q);
    if (sq <= 1.0f && sq > 1e-4f) {
      float inv = 1.0f / std::sqrt(sq);
      return {q.x * inv, q.y * inv, q.z * inv, q.w * inv};
    }
  }
}

}  // namespace Engine
