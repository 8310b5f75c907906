#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace Engine {

// One live particle, as the renderer reads it. Position and velocity are in the system's
// simulation space (see ParticleSystem::WorldPosition).
struct Particle {
  Vector3 position;
  Vector3 velocity;
  float startSize = 1.0f;
  float size = 1.0f;  // start size times size over lifetime
  Color startColor = Color::White();
  Color color = Color::White();  // start colour times colour over lifetime
  float startLifetime = 1.0f;
  float remainingLifetime = 1.0f;

  // 0 when emitted, 1 when it dies.
  float NormalizedAge() const {
    return startLifetime > 0.0f ? 1.0f - remainingLifetime / startLifetime : 1.0f;
  }
};

}  // namespace Engine
