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

#include "engine/json/JsonUtility.h"
#include "engine/log/Debug.h"
#include "engine/resources/Resources.h"

namespace CpiTemplate::ZelkoFakeLeaderboard::Scripts {

namespace {

using Json = nlohmann::json;

std::string Quote(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// A short form of a value for messages.
std::string Describe(const Json& value) {
  std::string text = Engine::JsonUtility::Dump(value);
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return text;
}

bool IsComment(const std::string& key) {
  return !key.empty() && key[0] == '_';
}

// A whole number within int's range (5 and 5.0 both count).
std::optional<int> AsInt(const Json& value) {
  if (value.is_number_unsigned()) {
    const auto u = value.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(u);
  }
  if (value.is_number_integer()) {
    const auto i = value.get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(i);
  }
  if (value.is_number_float()) {
    const double d = value.get<double>();
    if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int>::min() ||
        d > std::numeric_limits<int>::max()) {
      return std::nullopt;
    }
    return static_cast<int>(d);
  }
  return std::nullopt;
}

// The messages about one part of the file; any error rejects that part.
class Problems {
 public:
  explicit Problems(std::string where) : _where(std::move(where)) {}

  void Error(const std::string& what) {
    Engine::Debug::LogError(_where + ": " + what);
    _ok = false;
  }
  void Warning(const std::string& what) const { Engine::Debug::LogWarning(_where + ": " + what); }
  bool Ok() const { return _ok; }

 private:
  std::string _where;
  bool _ok = true;
};

void WarnUnknownKeys(const Json& object, std::initializer_list<std::string_view> known,
                     const Problems& problems) {
  for (const auto& [key, value] : object.items()) {
    if (IsComment(key)) continue;
    bool isKnown = false;
    for (std::string_view k : known) isKnown = isKnown || key == k;
    if (!isKnown) problems.Warning("unknown member " + Quote(key) + " is ignored");
  }
}

std::optional<int> ReadInt(const Json& object, const char* key, int minimum, Problems& problems) {
  auto it = object.find(key);
  if (it == object.end()) {
    problems.Error(std::string(key) + " is missing");
    return std::nullopt;
  }
  std::optional<int> value = AsInt(*it);
  if (!value || *value < minimum) {
    problems.Error(std::string(key) + " must be a whole number of at least " + std::to_string(minimum) +
                   ", got " + Describe(*it));
    return std::nullopt;
  }
  return value;
}

std::optional<UI::LeagueData> ReadLeague(const Json& entry, Problems& problems) {
  if (!entry.is_object()) {
    problems.Error("a league must be an object, got " + Describe(entry));
    return std::nullopt;
  }
  WarnUnknownKeys(entry, {"LeagueName", "PlayerCount", "MINProgressAmount", "MAXProgressAmount"}, problems);
  UI::LeagueData league;
  auto name = entry.find("LeagueName");
  if (name == entry.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) {
    problems.Error("LeagueName must be a non-empty text" +
                   (name == entry.end() ? std::string(", and is missing") : ", got " + Describe(*name)));
  } else {
    league.LeagueName = name->get<std::string>();
  }
  std::optional<int> players = ReadInt(entry, "PlayerCount", 2, problems);
  std::optional<int> minimum = ReadInt(entry, "MINProgressAmount", 1, problems);
  std::optional<int> maximum = ReadInt(entry, "MAXProgressAmount", 1, problems);
  if (minimum && maximum && *maximum < *minimum) {
    problems.Error("MAXProgressAmount " + std::to_string(*maximum) + " is below MINProgressAmount " +
                   std::to_string(*minimum));
  }
  if (!problems.Ok()) return std::nullopt;
  league.PlayerCount = *players;
  league.MINProgressAmount = *minimum;
  league.MAXProgressAmount = *maximum;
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
    Engine::Debug::LogError(std::string(source) + ": \"Leagues\" must be a list of leagues" +
                            (it == root.end() ? std::string(", and is missing") : ", got " + Describe(*it)));
    return leagues;
  }
  std::set<std::string> names;
  for (std::size_t i = 0; i < it->size(); ++i) {
    const Json& entry = (*it)[i];
    std::string where = std::string(source) + ": league " + std::to_string(i);
    if (entry.is_object()) {
      auto name = entry.find("LeagueName");
      if (name != entry.end() && name->is_string()) where += " " + Quote(name->get_ref<const std::string&>());
    }
    Problems problems(where);
    std::optional<UI::LeagueData> league = ReadLeague(entry, problems);
    if (!league) {
      Engine::Debug::LogError(where + " is left out");
      continue;
    }
    if (!names.insert(league->LeagueName).second)
      problems.Warning("the name is used by an earlier league too");
    leagues.push_back(std::move(*league));
  }
  return leagues;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

void ReadFlags(const Json& root, std::string_view source, LeaderboardContent::CountryFlagsContainer& flags) {
  const std::string where = std::string(source) + ": Flags";
  auto it = root.find("Flags");
  if (it == root.end()) {
    Engine::Debug::LogWarning(where + " is missing; the rows show no flags");
    return;
  }
  Problems problems(where);
  if (!it->is_object()) {
    problems.Error("must be an object of \"DefaultFlag\" and \"Codes\", got " + Describe(*it));
    return;
  }
  WarnUnknownKeys(*it, {"DefaultFlag", "Codes"}, problems);
  auto defaultFlag = it->find("DefaultFlag");
  if (defaultFlag == it->end()) {
    problems.Warning("DefaultFlag is missing; codes without a flag show none");
  } else if (!defaultFlag->is_string()) {
    problems.Error("DefaultFlag must be a sprite name, got " + Describe(*defaultFlag));
  } else {
    flags.SetDefaultFlag(defaultFlag->get<std::string>());
  }
  auto codes = it->find("Codes");
  if (codes == it->end() || !codes->is_object()) {
    problems.Error("Codes must be an object from country code to sprite name" +
                   (codes == it->end() ? std::string(", and is missing") : ", got " + Describe(*codes)));
    return;
  }
  for (const auto& [key, value] : codes->items()) {
    if (IsComment(key)) continue;
    if (key.empty() || !value.is_string() || value.get_ref<const std::string&>().empty()) {
      problems.Error("code " + Quote(key) + " needs a non-empty code and sprite name, got " +
                     Describe(value) + "; it is left out");
      continue;
    }
    const std::string code = Lower(key);
    if (flags.Flags().ContainsKey(code))
      problems.Warning("code " + Quote(code) + " is given twice; the later wins");
    flags.Flags().Set(code, value.get<std::string>());
  }
  if (flags.Flags().Count() == 0)
    problems.Warning("no country codes; every competitor shows the default flag");
  if (!flags.Flags().ContainsKey("row"))
    problems.Warning("no \"row\" code; the player shows the default flag");
}

}  // namespace

LeaderboardContent::LeaderboardContent() : _flags(std::make_shared<CountryFlagsContainer>()) {}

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
  Problems top{std::string(source)};
  WarnUnknownKeys(*root, {"Leagues", "Flags"}, top);
  auto flags = std::make_shared<CountryFlagsContainer>();
  std::vector<UI::LeagueData> leagues = ReadLeagues(*root, source);
  ReadFlags(*root, source, *flags);
  if (leagues.empty()) {
    Engine::Debug::LogError(std::string(source) + ": no usable league; the league table is not shown");
  }
  return LeaderboardContent(std::move(leagues), std::move(flags));
}

}  // namespace CpiTemplate::ZelkoFakeLeaderboard::Scripts
