#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "leaderboard/CountryFlagsDictionary.h"
#include "leaderboard/RandomRange.h"

namespace Game::Scripts::Models::Leaderboards {

// The flag set: a sprite per lower-case country code and a default for codes it lacks.
class CountryFlagsContainer {
 public:
  const std::string& DefaultFlag() const { return _defaultFlag; }
  void SetDefaultFlag(std::string sprite) { _defaultFlag = std::move(sprite); }
  const CountryFlagsDictionary& Flags() const { return _flags; }
  CountryFlagsDictionary& Flags() { return _flags; }
  void SetRandom(CpiTemplate::ZelkoFakeLeaderboard::RandomRange random) { _random = std::move(random); }

  // The code's flag (matched lower-cased), or the default flag. An empty code is reported as an error and
  // looked up as "NaN".
  std::string GetFlag(std::string_view countryCode) const;
  // A uniformly drawn code of the set; "" when the set is empty, so a missing flag set shows default flags
  // instead of failing.
  std::string GetRandomCountryCode() const;

 private:
  std::string _defaultFlag;
  CountryFlagsDictionary _flags;
  CpiTemplate::ZelkoFakeLeaderboard::RandomRange _random;
};

}  // namespace Game::Scripts::Models::Leaderboards
