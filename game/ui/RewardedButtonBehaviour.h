#pragma once

#include "engine/core/Behaviour.h"

namespace Game::Scripts::Utils {

// Marks a button of the layout as the rewarded-video one; it carries no data and does nothing.
class RewardedButtonBehaviour : public Engine::Behaviour {};

}  // namespace Game::Scripts::Utils
