#pragma once

#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

// Static facade over the one process-wide generator. It starts from a fixed seed, so a run is
// reproducible until someone calls InitState: an app that wants variety seeds it (from the clock, say),
// tests and bots pick their own seed.
class Random {
 public:
  Random() = delete;

  static constexpr uint32_t kDefaultSeed = 0x5eed1234u;

  static RandomGenerator& Generator();
  static void InitState(int seed) { Generator().InitState(static_cast<uint32_t>(seed)); }
  static RandomGenerator::State GetState() { return Generator().GetState(); }
  static void SetState(const RandomGenerator::State& state) { Generator().SetState(state); }

  static float Value() { return Generator().Value(); }
  // [min, max): max excluded; max <= min gives min.
  static int Range(int min, int max) { return Generator().Range(min, max); }
  // [min, max]: both ends included.
  static float Range(float min, float max) { return Generator().Range(min, max); }
  static Vector2 InsideUnitCircle() { return Generator().InsideUnitCircle(); }
  static Vector3 InsideUnitSphere() { return Generator().InsideUnitSphere(); }
  static Vector3 OnUnitSphere() { return Generator().OnUnitSphere(); }
  static Quaternion Rotation() { return Generator().Rotation(); }
};

}  // namespace Engine
