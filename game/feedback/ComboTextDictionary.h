#pragma once

#include "game/ui/ComboTextData.h"
#include "utils/SerializableDictionary.h"

namespace CpiTemplate::Game::Scripts::Models {

// Combo count → what the combo counter shows from that count on (scene data).
class ComboTextDictionary : public ZelkoUtils::SerializableDictionary<int, ComboTextData> {};

}  // namespace CpiTemplate::Game::Scripts::Models
