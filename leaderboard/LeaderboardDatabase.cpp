#include "leaderboard/LeaderboardDatabase.h"

namespace CpiTemplate::ZelkoFakeLeaderboard::Scripts {

std::string LeaderboardDatabase::GetName(bool isPlayer) const {
  if (isPlayer) return std::string(PlayerName);
  int index = DrawRange(_random, 0, static_cast<int>(names.size()));
  if (index < 0 || index >= static_cast<int>(names.size())) index = 0;
  return std::string(names[static_cast<std::size_t>(index)]);
}

std::string LeaderboardDatabase::GetFlag(bool isPlayer) const {
  if (!_countryFlagsContainer) return {};
  if (isPlayer) return _countryFlagsContainer->GetFlag(PlayerCountryCode);
  std::string code = _countryFlagsContainer->GetRandomCountryCode();
  // An empty set has no code to draw; every competitor shows the default flag.
  if (code.empty()) return _countryFlagsContainer->DefaultFlag();
  return _countryFlagsContainer->GetFlag(code);
}

}  // namespace CpiTemplate::ZelkoFakeLeaderboard::Scripts
