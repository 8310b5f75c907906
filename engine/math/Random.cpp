#include "engine/math/Random.h"

namespace Engine {

RandomGenerator& Random::Generator() {
  static RandomGenerator generator(kDefaultSeed);
  return generator;
}

}  // namespace Engine
