#pragma once

#include <string>

#include "utils/SerializableDictionary.h"

namespace Game::Scripts::Models::Leaderboards {

// Lower-case country code -> flag sprite name.
class CountryFlagsDictionary : public ZelkoUtils::SerializableDictionary<std::string, std::string> {};

}  // namespace Game::Scripts::Models::Leaderboards
