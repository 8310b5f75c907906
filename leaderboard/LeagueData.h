#pragma once

#include <string>

namespace CpiTemplate::ZelkoFakeLeaderboard::UI {

// One league of the series: its name, how many competitors it has (the place a newcomer starts at) and the
// range of places a player gains per level, both ends included.
struct LeagueData {
  std::string LeagueName;
  int PlayerCount = 0;
  int MINProgressAmount = 0;
  int MAXProgressAmount = 0;

  friend bool operator==(const LeagueData&, const LeagueData&) = default;
};

}  // namespace CpiTemplate::ZelkoFakeLeaderboard::UI
