#pragma once

#include <string>

#include "navigation/ContentDefinitionDictionary.h"
#include "utils/SerializableDictionary.h"

namespace ZelkoNavigation {

// Variation name → the definitions of that variation.
class UiVariationsDictionary
    : public ZelkoUtils::SerializableDictionary<std::string, ContentDefinitionDictionary> {};

}  // namespace ZelkoNavigation
