#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "leaderboard/CountryFlagsContainer.h"
#include "leaderboard/LeagueData.h"

namespace CpiTemplate::ZelkoFakeLeaderboard::Scripts {

// The league series and the flag set of the table, read from assets/leagues.json:
//
//   { "Leagues": [ { "LeagueName": "BRONZE", "PlayerCount": 40, "MINProgressAmount": 5,
//                    "MAXProgressAmount": 9 } ],
//     "Flags": { "DefaultFlag": "Flags/unknown", "Codes": { "row": "Flags/row", "de": "Flags/de" } } }
//
// A league needs a non-empty name, at least 2 players and a gain range with 1 <= MIN <= MAX; one that breaks
// a rule is left out with an error naming it and the rule. Country codes are lower-cased; a code without a
// sprite name is left out. Keys starting with "_" are comments; unknown members are warned about. Nothing
// here throws: unreadable content gives no leagues, and the game-over panel shows its emoji instead.
class LeaderboardContent {
 public:
  using CountryFlagsContainer = ::Game::Scripts::Models::Leaderboards::CountryFlagsContainer;

  static constexpr std::string_view DefaultPath = "leagues.json";

  LeaderboardContent();
  LeaderboardContent(std::vector<UI::LeagueData> leagues, std::shared_ptr<CountryFlagsContainer> flags);

  // Through the engine's resources; a missing file is logged and gives empty content.
  static LeaderboardContent Load(std::string_view path = DefaultPath);
  // The same from text; `source` names it in the log.
  static LeaderboardContent FromJson(std::string_view text, std::string_view source = DefaultPath);

  const std::vector<UI::LeagueData>& Leagues() const { return _leagues; }
  // Never null (empty when the content has no flags).
  const std::shared_ptr<CountryFlagsContainer>& Flags() const { return _flags; }

 private:
  std::vector<UI::LeagueData> _leagues;
  std::shared_ptr<CountryFlagsContainer> _flags;
};

}  // namespace CpiTemplate::ZelkoFakeLeaderboard::Scripts
