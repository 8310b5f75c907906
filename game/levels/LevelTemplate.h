#pragma once

#include <optional>
#include <string>

#include "engine/scene3d/RenderSettings.h"

namespace CpiTemplate::Game::Scripts::Models {

// What levels.json says about a level's template, next to its LevelData: the name the session loop
// loads as "Levels/Level_" + Name, and the colours of its sky (none: the engine's default sky).
struct LevelTemplate {
  std::string Name;
  std::optional<Engine::SkyGradient> Sky;
};

}  // namespace CpiTemplate::Game::Scripts::Models
