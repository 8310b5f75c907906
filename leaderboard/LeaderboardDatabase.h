#pragma once

#include <array>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "leaderboard/CountryFlagsContainer.h"
#include "leaderboard/RandomRange.h"

namespace CpiTemplate::ZelkoFakeLeaderboard::Scripts {

// Makes up the competitors of the table: a name from a fixed pool and a country flag.
class LeaderboardDatabase : public Engine::Behaviour {
 public:
  using CountryFlagsContainer = ::Game::Scripts::Models::Leaderboards::CountryFlagsContainer;

  static constexpr std::string_view PlayerName = "YOU";
  // "Rest of world": the player's own flag.
  static constexpr std::string_view PlayerCountryCode = "row";

  static constexpr std::array<std::string_view, 20> names = {
      "Luke",   "Marianna", "Wilson",     "Annabel", "Marshall", "Dawson",   "Anderson",
      "Jake",   "Ainsley",  "Jacqueline", "Pierre",  "Princess", "Ireland",  "Sam",
      "Maximo", "David",    "Hannah",     "Kristin", "Lia",      "Christine"};

  const std::shared_ptr<CountryFlagsContainer>& CountryFlags() const { return _countryFlagsContainer; }
  void SetCountryFlagsContainer(std::shared_ptr<CountryFlagsContainer> container) {
    _countryFlagsContainer = std::move(container);
  }
  void SetRandom(RandomRange random) { _random = std::move(random); }

  // "YOU" for the player, else a uniformly drawn name of the pool.
  std::string GetName(bool isPlayer) const;
  // A competitor's name none of `taken` holds: the drawn one, else the next free one of the pool. With
  // every name taken, the drawn one.
  std::string GetDistinctName(const std::set<std::string>& taken) const;
  // The "row" flag for the player, else the flag of a drawn code. Without a flag set there is no sprite ("");
  // with an empty one, the default flag.
  std::string GetFlag(bool isPlayer) const;

 private:
  std::shared_ptr<CountryFlagsContainer> _countryFlagsContainer;
  RandomRange _random;
};

}  // namespace CpiTemplate::ZelkoFakeLeaderboard::Scripts
