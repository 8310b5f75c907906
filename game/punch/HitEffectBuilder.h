#pragma once

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/resources/ResourceStore.h"

namespace CpiTemplate::Game::Scripts::Player {

// The effect a landed punch leaves where the fist meets the enemy, built in code: a flash of large
// warm sparks that burst out and shrink, and a ring of small white ones thrown wider. It plays once on
// creation and destroys itself when its last particle has died.
class HitEffectBuilder {
 public:
  static constexpr std::string_view TemplatePath = "Effects/HitBurst";

  static Engine::GameObject& Build(Engine::Scene& scene, Engine::Transform* parent);
  static Engine::ResourceStore::TemplateBuilder Template();
};

}  // namespace CpiTemplate::Game::Scripts::Player
