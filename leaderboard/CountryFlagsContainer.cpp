/*
 * Finds the flag sprite for a country code and draws random codes from the same set, falling back
 * to a default sprite or an empty code.
 */
#include "leaderboard/CountryFlagsContainer.h"

#include <cctype>
#include <optional>

#include "engine/log/Debug.h"

namespace Game::Scripts::Models::Leaderboards {

std::string CountryFlagsContainer::GetFlag(std::string_view countryCode) const {
  std::string code(countryCode);
  if (code.empty()) {
    Engine::Debug::LogError("Country Code is NULL or EMPTY!!!");
    // Lower-cased below like any other code, so the key actually searched is "nan".
    code = "NaN";
  }
  for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (std::optional<std::string> flag = _flags.TryGetValue(code)) return *flag;
  return _defaultFlag;
}

std::string CountryFlagsContainer::GetRandomCountryCode() const {
  const int count = _flags.Count();
  if (count == 0) return {};
  int index = CpiTemplate::ZelkoFakeLeaderboard::DrawRange(_random, 0, count);
  // A hand-made draw outside the range must not read past the keys.
  if (index < 0 || index >= count) index = 0;
  // Counts the index down while walking the entries, so index 2 returns the third code.
  for (const auto& [code, sprite] : _flags) {
    if (index-- == 0) return code;
  }
  return {};
}

}  // namespace Game::Scripts::Models::Leaderboards
