#pragma once

#include "engine/core/Ref.h"
#include "game/tutorials/TutorialBase.h"
#include "game/tutorials/TutorialType.h"
#include "utils/SerializableDictionary.h"

namespace CpiTemplate::Game::Scripts::Tutorials {

// Which hint object plays for which hint type (scene data).
class TutorialDictionary
    : public ZelkoUtils::SerializableDictionary<TutorialType, Engine::Ref<TutorialBase>> {};

}  // namespace CpiTemplate::Game::Scripts::Tutorials
