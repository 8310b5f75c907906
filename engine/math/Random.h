#pragma once

#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

// Static facade over the running context's generator. Each context has its own, so draws in one game do
// not move another's sequence; it starts as a copy of the process's generator, which starts from a fixed
// seed: a run is reproducible until someone calls InitState. An app that wants variety seeds it (from the
// clock, say), before or after its platform is made; tests and bots pick their own seed. With no context
// bound, the calls use (and seed) the process's generator.
class Random {
 public:
  Random() = delete;

  static constexpr uint32_t kDefaultSeed = 0x5eed1234u;

  // The bound context's generator, else the process's.
  static RandomGenerator& Generator();
  // The process's generator: what a new context starts from.
  static RandomGenerator& ProcessGenerator();
  // The context binds its generator while it runs; Bind(nullptr) unbinds.
  static void Bind(RandomGenerator* generator);
  static RandomGenerator* Bound();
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
