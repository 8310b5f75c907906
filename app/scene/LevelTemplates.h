#pragma once

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/resources/ResourceStore.h"
#include "game/levels/LevelTemplate.h"
#include "game/levels/LevelsData.h"

namespace App {

// The level templates, built in code. Level i of the list is the template LevelTemplate::PathOf(its name):
//   "Level_<name>"        LevelBehaviour with the level's sky
//     "Platforms"         the four platform shapes and the PlatformController that shows the level's
//                         one, each with its fall triggers (LevelBuilder)
//     "EnemySpawner"      the spawn path of the level's shape and the spawner of "Enemies/Enemy"
//     "Player"            at the centre, facing +z (PlayerBuilder)
//     "Confetti"          ConfettiBehaviour: three batches of bursts around the platform on a win
//     "LevelCanvas"       screen-space canvas: the aiming indicator and the tutorial hints
//     "EnemyIndicators"   the off-screen enemy markers (EnemyBuilder)
class LevelTemplates {
 public:
  LevelTemplates() = delete;

  // Registers the enemy template and one template per level. Levels without a name are skipped.
  static void Register(Engine::ResourceStore& store,
                       std::shared_ptr<const CpiTemplate::Game::Scripts::Models::LevelsData> levels);

  // Builds level `index` of the list under the parent (or as a root).
  static Engine::GameObject& Build(
      Engine::Scene& scene, Engine::Transform* parent,
      const std::shared_ptr<const CpiTemplate::Game::Scripts::Models::LevelsData>& levels, int index);
};

}  // namespace App
