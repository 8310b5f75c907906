/*
 * Turns the JSON text of the league table into checked leagues and a flag set, logging what it
 * cannot use and keeping the rest. Load fetches the text and hands it to FromJson, which passes
 * the parsed root to ReadLeagues and then to ReadFlags. Each league is checked with its own
 * problem collector, so one bad entry does not cost the others. An empty league list is the sign
 * that there is no table to show, whatever became of the flags.
 */
#include "leaderboard/LeaderboardContent.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "engine/json/JsonProblems.h"
#include "engine/json/JsonUtility.h"
#include "engine/log/Debug.h"
#include "engine/resources/Resources.h"

namespace CpiTemplate::ZelkoFakeLeaderboard::Scripts {

namespace {

using Json = nlohmann::json;
using Problems = Engine::JsonProblems;

// Each nullopt comes with an error in problems, so a caller may read several numbers in a row and
// test problems.Ok() once before using them.
std::optional<int> ReadInt(const Json& object, const char* key, int minimum, Problems& problems) {
  auto it = object.find(key);
  if (it == object.end()) {
    problems.Error(std::string(key) + " is missing");
    return std::nullopt;
  }
  std::optional<int> value = Problems::WholeInt(*it);
  if (!value || *value < minimum) {
    problems.Error(std::string(key) + " must be a whole number of at least " + std::to_string(minimum) +
                   ", got " + Problems::Describe(*it));
    return std::nullopt;
  }
  return value;
}

std::optional<UI::LeagueData> ReadLeague(const Json& entry, Problems& problems) {
  if (!entry.is_object()) {
    problems.Error("a league must be an object, got " + Problems::Describe(entry));
    return std::nullopt;
  }
  problems.WarnUnknownKeys(entry, {"LeagueName", "PlayerCount", "MINProgressAmount", "MAXProgressAmount"});
  UI::LeagueData league;
  auto name = entry.find("LeagueName");
  // The order of the tests matters: the end iterator must not be dereferenced, and get_ref throws
  // on a value that is not a string.
  if (name == entry.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) {
    problems.Error("LeagueName must be a non-empty text" + (name == entry.end()
                                                                ? std::string(", and is missing")
                                                                : ", got " + Problems::Describe(*name)));
  } else {
    league.LeagueName = name->get<std::string>();
  }
  // All three numbers are read before any is judged, so one run logs every fault of the league.
  std::optional<int> players = ReadInt(entry, "PlayerCount", 2, problems);
  std::optional<int> minimum = ReadInt(entry, "MINProgressAmount", 1, problems);
  std::optional<int> maximum = ReadInt(entry, "MAXProgressAmount", 1, problems);
  if (minimum && maximum && *maximum < *minimum) {
    problems.Error("MAXProgressAmount " + std::to_string(*maximum) + " is below MINProgressAmount " +
                   std::to_string(*minimum));
  }
  // Past this point the three optionals hold values, which makes the dereferences below valid. It
  // needs a collector that has seen no other entry's errors.
  if (!problems.Ok()) return std::nullopt;
  league.PlayerCount = *players;
  league.MINProgressAmount = *minimum;
  league.MAXProgressAmount = *maximum;
  // With 40 players a gain of 39 already leads from last place to first, so a minimum of 40 is
  // reported; the league is still used.
  if (league.MINProgressAmount >= league.PlayerCount) {
    problems.Warning("MINProgressAmount " + std::to_string(league.MINProgressAmount) +
                     " crosses the whole league in one level");
  }
  return league;
}

std::vector<UI::LeagueData> ReadLeagues(const Json& root, std::string_view source) {
  std::vector<UI::LeagueData> leagues;
  auto it = root.find("Leagues");
  if (it == root.end() || !it->is_array()) {
    Engine::Debug::LogError(
        std::string(source) + ": \"Leagues\" must be a list of leagues" +
        (it == root.end() ? std::string(", and is missing") : ", got " + Problems::Describe(*it)));
    return leagues;
  }
  std::set<std::string> names;
  for (std::size_t i = 0; i < it->size(); ++i) {
    const Json& entry = (*it)[i];
    // The index counts from 0 over the list as written, left-out leagues included. The name is
    // added when it is readable, even if the entry is rejected later.
    std::string where = std::string(source) + ": league " + std::to_string(i);
    if (entry.is_object()) {
      auto name = entry.find("LeagueName");
      if (name != entry.end() && name->is_string())
        where += " " + Problems::Quote(name->get_ref<const std::string&>());
    }
    Problems problems(where);
    std::optional<UI::LeagueData> league = ReadLeague(entry, problems);
    if (!league) {
      Engine::Debug::LogError(where + " is left out");
      continue;
    }
    // insert returns false in second for a known name, and the league is kept all the same. Only
    // accepted leagues count as earlier ones. The name has to be copied into the set before the
    // league is moved away.
    if (!names.insert(league->LeagueName).second)
      problems.Warning("the name is used by an earlier league too");
    leagues.push_back(std::move(*league));
  }
  return leagues;
}

std::string Lower(std::string text) {
  // tolower is undefined for negative values other than EOF, and a plain char above 127 may be
  // negative, hence the unsigned char.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Fills flags in place and keeps what was stored before a fault: a valid DefaultFlag survives a
// broken Codes object.
void ReadFlags(const Json& root, std::string_view source, LeaderboardContent::CountryFlagsContainer& flags) {
  const std::string where = std::string(source) + ": Flags";
  auto it = root.find("Flags");
  if (it == root.end()) {
    Engine::Debug::LogWarning(where + " is missing; the rows show no flags");
    return;
  }
  Problems problems(where);
  if (!it->is_object()) {
    problems.Error("must be an object of \"DefaultFlag\" and \"Codes\", got " + Problems::Describe(*it));
    return;
  }
  problems.WarnUnknownKeys(*it, {"DefaultFlag", "Codes"});
  auto defaultFlag = it->find("DefaultFlag");
  if (defaultFlag == it->end()) {
    problems.Warning("DefaultFlag is missing; codes without a flag show none");
  } else if (!defaultFlag->is_string()) {
    problems.Error("DefaultFlag must be a sprite name, got " + Problems::Describe(*defaultFlag));
  } else {
    flags.SetDefaultFlag(defaultFlag->get<std::string>());
  }
  auto codes = it->find("Codes");
  if (codes == it->end() || !codes->is_object()) {
    problems.Error(
        "Codes must be an object from country code to sprite name" +
        (codes == it->end() ? std::string(", and is missing") : ", got " + Problems::Describe(*codes)));
    return;
  }
  for (const auto& [key, value] : codes->items()) {
    // Comment keys are skipped before the value is checked, so they may hold anything.
    if (Problems::IsComment(key)) continue;
    if (key.empty() || !value.is_string() || value.get_ref<const std::string&>().empty()) {
      problems.Error("code " + Problems::Quote(key) + " needs a non-empty code and sprite name, got " +
                     Problems::Describe(value) + "; it is left out");
      continue;
    }
    // Lower-casing comes before the lookup so that "DE" and "de" meet as one code. The JSON object
    // iterates in key order, not file order, so "de" comes later and wins wherever it stands in
    // the text.
    const std::string code = Lower(key);
    if (flags.Flags().ContainsKey(code))
      problems.Warning("code " + Problems::Quote(code) + " is given twice; the later wins");
    flags.Flags().Set(code, value.get<std::string>());
  }
  if (flags.Flags().Count() == 0)
    problems.Warning("no country codes; every competitor shows the default flag");
  // This key has to match LeaderboardDatabase::PlayerCountryCode, which is looked up for the
  // player's row. "ROW" in the file counts too, since the codes were stored in lower case.
  if (!flags.Flags().ContainsKey("row"))
    problems.Warning("no \"row\" code; the player shows the default flag");
}

}  // namespace

LeaderboardContent::LeaderboardContent() : _flags(std::make_shared<CountryFlagsContainer>()) {}

// Null flags are replaced by an empty set, which keeps Flags() non-null. The leagues are taken as
// they are; their rules are checked in ReadLeague only.
LeaderboardContent::LeaderboardContent(std::vector<UI::LeagueData> leagues,
                                       std::shared_ptr<CountryFlagsContainer> flags)
    : _leagues(std::move(leagues)),
      _flags(flags ? std::move(flags) : std::make_shared<CountryFlagsContainer>()) {}

LeaderboardContent LeaderboardContent::Load(std::string_view path) {
  std::optional<std::string> text = Engine::Resources::LoadText(path);
  if (!text) {
    Engine::Debug::LogError(std::string(path) + ": cannot be read; the league table is not shown");
    return {};
  }
  return FromJson(*text, path);
}

LeaderboardContent LeaderboardContent::FromJson(std::string_view text, std::string_view source) {
  std::optional<Json> root = Engine::JsonUtility::Parse(text);
  if (!root || !root->is_object()) {
    Engine::Debug::LogError(std::string(source) + ": " +
                            (root ? "must be an object of \"Leagues\" and \"Flags\"" : "is not JSON") +
                            "; the league table is not shown");
    return {};
  }
  // The braces are needed: with parentheses this line would declare a function named top.
  Problems top{std::string(source)};
  top.WarnUnknownKeys(*root, {"Leagues", "Flags"});
  auto flags = std::make_shared<CountryFlagsContainer>();
  std::vector<UI::LeagueData> leagues = ReadLeagues(*root, source);
  ReadFlags(*root, source, *flags);
  if (leagues.empty()) {
    Engine::Debug::LogError(std::string(source) + ": no usable league; the league table is not shown");
  }
  return LeaderboardContent(std::move(leagues), std::move(flags));
}

}  // namespace CpiTemplate::ZelkoFakeLeaderboard::Scripts
