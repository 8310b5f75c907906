#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/particles/ParticleSystem.h"

namespace CpiTemplate::Game::Scripts::Levels {

// One step of the confetti sequence: wait Delay seconds of game time (skipped at 0.01 s or less),
// then restart every particle system of Confettis.
struct ConfettiBatch {
  std::vector<Engine::Ref<Engine::ParticleSystem>> Confettis;
  float Delay = 0.0f;
};

}  // namespace CpiTemplate::Game::Scripts::Levels
