#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "navigation/ContentBase.h"
#include "utils/SerializableDictionary.h"

namespace ZelkoNavigation {

// Content type id → the pre-placed view of that type.
class ContentDefinitionDictionary
    : public ZelkoUtils::SerializableDictionary<std::string, Engine::Ref<ContentBase>> {};

}  // namespace ZelkoNavigation
