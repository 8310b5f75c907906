#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene3d/Renderer.h"
#include "engine/ui/Text.h"

namespace CpiTemplate::Game::Scripts::Enemies {

// The mark an enemy leaves on the ground when it dies or explodes, on an inactive child of the enemy.
// Activated, it moves under the level's root so that it outlives the enemy, shows the coins won,
// lies flat facing up, and fades away after 2 s of real time.
class EnemySplashBehaviour : public Engine::Behaviour {
 public:
  static constexpr int NoCoins = -1;
  static constexpr float StayTime = 2.0f;  // real time
  static constexpr float FadeDuration = 1.0f;
  static constexpr int CoinBurst = 12;

  // difficulty: the dead enemy's difficulty, or NoCoins for an explosion that pays nothing.
  void Activate(int difficulty);

  // ---- Template data.
  void SetCoinParticle(Engine::ParticleSystem* particle) { _coinParticle = particle; }
  void SetCoinText(Engine::Text* text) { _coinText = text; }
  Engine::ParticleSystem* CoinParticle() const { return _coinParticle.Get(); }
  Engine::Text* CoinText() const { return _coinText.Get(); }
  // The decal whose material fades; unset, the first renderer at or below this object.
  void SetRenderer(Engine::Renderer* renderer) { _renderer = renderer; }
  Engine::Renderer* GetRenderer() const;

 protected:
  void LateUpdate() override;

 private:
  void KeepFlat();

  Engine::Ref<Engine::ParticleSystem> _coinParticle;
  Engine::Ref<Engine::Text> _coinText;
  Engine::Ref<Engine::Renderer> _renderer;
};

}  // namespace CpiTemplate::Game::Scripts::Enemies
