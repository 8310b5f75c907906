#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Game::Scripts::Views::Panels {

// The game-over panel's claim group: the earned amount with its area, the claim button, the group's
// root, and where the coin burst starts.
struct NonAdGroup {
  Engine::Ref<Engine::RectTransform> EarnedAmountArea;
  Engine::Ref<Engine::GameObject> GroupMainObject;
  Engine::Ref<Engine::Button> ClaimButton;
  Engine::Ref<Engine::Text> EarnedAmountText;
  Engine::Ref<Engine::RectTransform> InitialCoinTransform;
};

}  // namespace Game::Scripts::Views::Panels
