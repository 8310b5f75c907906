/*
 * Chooses which generator serves Random's static calls: the bound one if set, otherwise a
 * process-wide fallback.
 */
#include "engine/math/Random.h"

namespace Engine {
namespace {

RandomGenerator*& BoundGenerator() {
  static RandomGenerator* generator = nullptr;
  return generator;
}

}  // namespace

RandomGenerator& Random::ProcessGenerator() {
  // Built on first use, so static initializers elsewhere can already draw.
  static RandomGenerator generator(kDefaultSeed);
  return generator;
}

RandomGenerator& Random::Generator() {
  RandomGenerator* bound = BoundGenerator();
  return bound ? *bound : ProcessGenerator();
}

// Stores only the pointer, so the generator must outlive its binding.
void Random::Bind(RandomGenerator* generator) {
  BoundGenerator() = generator;
}

RandomGenerator* Random::Bound() {
  return BoundGenerator();
}

}  // namespace Engine
