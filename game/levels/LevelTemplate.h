#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/scene3d/RenderSettings.h"

namespace CpiTemplate::Game::Scripts::Models {

// What levels.json says about a level's template, next to its LevelData: the name the session loop
// loads it by (at PathOf(Name)), and the colours of its sky (none: the engine's default sky).
struct LevelTemplate {
  // Level templates are registered and loaded under this prefix followed by the level's name.
  static constexpr std::string_view PathPrefix = "Levels/Level_";
  static std::string PathOf(std::string_view name) { return std::string(PathPrefix).append(name); }

  std::string Name;
  std::optional<Engine::SkyGradient> Sky;
};

}  // namespace CpiTemplate::Game::Scripts::Models
