#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Gradient.h"
#include "engine/scene3d/Material.h"
#include "engine/scene3d/Renderer.h"
#include "game/levels/LevelsData.h"

namespace CpiTemplate::Game::Scripts::Player {

// The player's health for the level: starts at the level's PlayerHealth, tints the player along a
// gradient (0 dead .. 1 full) as it falls, and loses the level when it reaches zero. Enemies that reach
// the player find it on the object of the collider they touch.
class PlayerHealth : public Engine::Behaviour {
 public:
  // Raised once, when the health first reaches zero.
  static inline Engine::Event<> PlayerDied;

  // ---- Scene data.
  void SetLevelsData(std::shared_ptr<const Models::LevelsData> levelsData) {
    _levelsData = std::move(levelsData);
  }
  const Engine::Gradient& Gradient() const { return _gradient; }
  void SetGradient(Engine::Gradient gradient) { _gradient = std::move(gradient); }
  // The renderer whose materials at the given slots are tinted.
  void SetRenderer(Engine::Renderer* renderer, std::vector<int> materialIndex) {
    _renderer = renderer;
    _materialIndex = std::move(materialIndex);
  }
  void SetArmMaterial(std::shared_ptr<Engine::Material> material) { _armMaterial = std::move(material); }

  int MaxHealth() const { return _maxHealth; }
  int Health() const { return _health; }
  bool IsAlive() const { return _health > 0; }
  // The gradient at Health / MaxHealth.
  Engine::Color CurrentColor() const;

  // Called with 1 by an enemy that reaches the player. Ignored once the player is dead; the hit that
  // kills raises PlayerDied and completes the level as lost, one second of real time later.
  void DealDamage(int amount);

 protected:
  void Start() override;

 private:
  void UpdateColor();

  std::shared_ptr<const Models::LevelsData> _levelsData;
  const Models::LevelData* _currentLevelData = nullptr;
  Engine::Gradient _gradient;
  Engine::Ref<Engine::Renderer> _renderer;
  std::vector<int> _materialIndex;
  std::shared_ptr<Engine::Material> _armMaterial;
  int _maxHealth = 0;
  int _health = 0;
};

}  // namespace CpiTemplate::Game::Scripts::Player
