#pragma once

#include <string_view>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/ui/UpgradeButtonBehaviour.h"

namespace CpiTemplate::Game::Scripts::Behaviours::UI {

// The upgrade button as a template built in code: background, icon, title band, price with its coin,
// and the MAX caption shown once the upgrade is complete.
//
//   UpgradeButton   RectTransform 300x380, Image (ButtonBG), Button -> OnUpgradeClick, UpgradeButtonBehaviour
//     Icon          Image 170x170 at (0, 25)
//     TitleBG       Image 280x72 at (0, 142)
//       Title       Text 40 bold, centred, white
//     CostIcon      Image "CoinIcon" 56x56 at (-72, -138)
//     Cost          Text 44 bold, left-aligned, 170x64 at (40, -138)
//     Max           Text "MAX" 48 bold, centred, 280x64 at (0, -138), inactive
class UpgradeButtonTemplate {
 public:
  UpgradeButtonTemplate() = delete;

  static constexpr std::string_view TemplatePath = "UI/UpgradeButton";
  static constexpr std::string_view MaxCaption = "MAX";
  static constexpr std::string_view CoinSprite = "CoinIcon";

  // Builds the button under `parent` (or as a root) inside a construction scope, so its components wake
  // up once it is whole. Matches ResourceStore::TemplateBuilder through the root's game object.
  static UpgradeButtonBehaviour& Build(Engine::Scene& scene, Engine::Transform* parent);
  static UpgradeButtonBehaviour& Build(Engine::Transform& parent);
};

}  // namespace CpiTemplate::Game::Scripts::Behaviours::UI
