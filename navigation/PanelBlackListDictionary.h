#pragma once

#include <string>

#include "navigation/ListContainer.h"
#include "utils/SerializableDictionary.h"

namespace ZelkoNavigation {

// Panel content type → the popup content types that may not show over that panel.
class PanelBlackListDictionary : public ZelkoUtils::SerializableDictionary<std::string, ListContainer> {};

}  // namespace ZelkoNavigation
