/*
 * Draws names and flags for the rows, with fixed answers for the player. GetDistinctName builds on
 * GetName and searches the pool only when the drawn name is taken.
 */
#include "leaderboard/LeaderboardDatabase.h"

#include <algorithm>

namespace CpiTemplate::ZelkoFakeLeaderboard::Scripts {

std::string LeaderboardDatabase::GetName(bool isPlayer) const {
  if (isPlayer) return std::string(PlayerName);
  int index = DrawRange(_random, 0, static_cast<int>(names.size()));
  // A draw outside the pool falls back to the first name, so the array is not read out of bounds.
  if (index < 0 || index >= static_cast<int>(names.size())) index = 0;
  return std::string(names[static_cast<std::size_t>(index)]);
}

std::string LeaderboardDatabase::GetDistinctName(const std::set<std::string>& taken) const {
  const std::string drawn = GetName(false);
  if (!taken.count(drawn)) return drawn;
  const auto start = std::find(names.begin(), names.end(), drawn);
  const std::size_t first = start == names.end() ? 0 : static_cast<std::size_t>(start - names.begin());
  // Starting at 1 skips the drawn name, and the modulo visits the other 19 once each: after
  // "Christine" at index 19 comes "Luke" at 0.
  for (std::size_t step = 1; step < names.size(); ++step) {
    const std::string candidate(names[(first + step) % names.size()]);
    if (!taken.count(candidate)) return candidate;
  }
  return drawn;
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
