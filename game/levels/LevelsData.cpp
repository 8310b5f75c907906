/*
 * Turns the level JSON into a LevelsData and picks the entry for a player's level number. Load
 * fetches the text and hands it to FromJson, which reads the named wave patterns first, because
 * levels refer to them, and then the levels in list order. The readers record what they find in a
 * Problems collector that carries the place in the source: an error rejects the pattern or level,
 * a warning keeps it. Levels and templates are appended in pairs, so an index means the same level
 * in both lists.
 */
#include "game/levels/LevelsData.h"

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "engine/json/JsonProblems.h"
#include "engine/json/JsonUtility.h"
#include "engine/log/Debug.h"
#include "engine/math/ColorUtility.h"
#include "engine/resources/Resources.h"
#include "game/profile/PlayerData.h"

namespace CpiTemplate::Game::Scripts::Models {

namespace {

using Json = nlohmann::json;
using Problems = Engine::JsonProblems;

// Spawn indexes run from 0 to 31. The warnings below spell that range out as text, so a change
// here has to be made there too.
constexpr int kSpawnPoints = 32;

// A name's position is the number ReadEnum returns and ReadLevel casts to Difficulty, so the order
// must follow the enumeration. The platform names below are tied to PlatformType in the same way.
constexpr std::array<std::string_view, 6> kDifficultyNames = {
    "My90YearOldGrandmaCanPlayIt", "Easy", "Normal", "Hard", "DarkSouls", "UnderstandingDarkSoulsStory"};
constexpr std::array<std::string_view, 4> kPlatformNames = {"Circle", "Square", "Hexagon", "Triangle"};

// An absent key is an error only when required, but a value that is not a whole number is an error
// even for an optional key. Both give an empty result, so only the collector tells them apart.
std::optional<int> ReadInt(const Json& object, const char* key, Problems& problems, bool required) {
  auto it = object.find(key);
  if (it == object.end()) {
    if (required) problems.Error(std::string(key) + " is missing");
    return std::nullopt;
  }
  std::optional<int> value = Problems::WholeInt(*it);
  if (!value) problems.Error(std::string(key) + " must be a whole number, got " + Problems::Describe(*it));
  return value;
}

// An absent key comes back empty without an error, so the caller keeps the default; a value of
// another type is also empty but records an error that rejects the level.
std::optional<bool> ReadBool(const Json& object, const char* key, Problems& problems) {
  auto it = object.find(key);
  if (it == object.end()) return std::nullopt;
  if (!it->is_boolean()) {
    problems.Error(std::string(key) + " must be true or false, got " + Problems::Describe(*it));
    return std::nullopt;
  }
  return it->get<bool>();
}

// An enumeration member given by number or by name.
template <size_t N>
std::optional<int> ReadEnum(const Json& object, const char* key, const std::array<std::string_view, N>& names,
                            Problems& problems) {
  auto it = object.find(key);
  if (it == object.end()) {
    problems.Error(std::string(key) + " is missing");
    return std::nullopt;
  }
  // Names are compared exactly: "Easy" gives 1, while "easy" leaves the loop without a match and
  // reaches the same error as a number out of range.
  if (it->is_string()) {
    const std::string& text = it->get_ref<const std::string&>();
    for (size_t i = 0; i < N; ++i) {
      if (names[i] == text) return static_cast<int>(i);
    }
  } else if (std::optional<int> number = Problems::WholeInt(*it);
             number && *number >= 0 && *number < static_cast<int>(N)) {
    return number;
  }
  std::string allowed;
  for (size_t i = 0; i < N; ++i) allowed += (i ? ", " : "") + std::string(names[i]);
  problems.Error(std::string(key) + " must be 0 to " + std::to_string(N - 1) + " or one of " + allowed +
                 ", got " + Problems::Describe(*it));
  return std::nullopt;
}

// Reads both the named patterns and the waves written inside a level. The collector passed in must
// hold no errors yet, because the final check looks at everything recorded in it and would reject
// a good wave for an older error.
std::optional<WavePattern> ReadWave(const Json& wave, Problems& problems) {
  if (!wave.is_object()) {
    problems.Error("a wave must be an object or the name of a wave pattern, got " + Problems::Describe(wave));
    return std::nullopt;
  }
  problems.WarnUnknownKeys(wave, {"SpawnIndexes", "DelayAfterwards"});
  WavePattern pattern;
  auto indexes = wave.find("SpawnIndexes");
  if (indexes == wave.end()) {
    problems.Error("SpawnIndexes is missing");
    return std::nullopt;
  }
  if (!indexes->is_array()) {
    problems.Error("SpawnIndexes must be a list of whole numbers, got " + Problems::Describe(*indexes));
    return std::nullopt;
  }
  std::vector<int> spawnIndexes;
  for (const Json& entry : *indexes) {
    std::optional<int> index = Problems::WholeInt(entry);
    if (!index) {
      problems.Error("SpawnIndexes must hold whole numbers, got " + Problems::Describe(entry));
      return std::nullopt;
    }
    // The index is stored unchanged despite the warning: 32 stays 32 in the pattern.
    if (*index < 0 || *index >= kSpawnPoints) {
      problems.Warning("spawn index " + std::to_string(*index) +
                       " is outside 0 to 31; it spawns at the path's " + (*index < 0 ? "start" : "end"));
    }
    spawnIndexes.push_back(*index);
  }
  // An empty list is accepted here; ReadLevel warns if no wave of the level has an index.
  pattern.SetSpawnIndexes(std::move(spawnIndexes));
  if (std::optional<int> delay = ReadInt(wave, "DelayAfterwards", problems, false)) {
    if (*delay < 0)
      problems.Warning("DelayAfterwards " + std::to_string(*delay) + " is negative; it waits one frame");
    pattern.SetDelayAfterwards(*delay);
  }
  // Catches a bad DelayAfterwards, which ReadInt returns as empty just like an absent one. Without
  // this check the wave would be kept with the default delay.
  if (!problems.Ok()) return std::nullopt;
  return pattern;
}

// A value that is not a string and a text that does not parse both come back empty, so ReadSky
// needs just one warning for the two.
std::optional<Engine::Color> ReadColor(const Json& value) {
  if (value.is_string()) return Engine::ColorUtility::TryParseHtmlString(value.get_ref<const std::string&>());
  return std::nullopt;
}

// Cosmetic: a bad sky is dropped with a warning and the level kept.
std::optional<Engine::SkyGradient> ReadSky(const Json& level, Problems& problems) {
  auto it = level.find("Sky");
  if (it == level.end()) return std::nullopt;
  if (!it->is_object()) {
    problems.Warning(
        "Sky must be an object of \"Top\", \"Horizon\" and \"Bottom\" colours; the default sky is used");
    return std::nullopt;
  }
  // Starting from the default gradient lets a part that is left out keep its default colour: a Sky
  // with only "Top" changes the top alone.
  Engine::SkyGradient sky = Engine::RenderSettings::DefaultSky();
  const std::pair<const char*, Engine::Color*> parts[] = {
      {"Top", &sky.top}, {"Horizon", &sky.horizon}, {"Bottom", &sky.bottom}};
  for (const auto& [key, target] : parts) {
    auto colour = it->find(key);
    if (colour == it->end()) continue;
    std::optional<Engine::Color> parsed = ReadColor(*colour);
    if (!parsed) {
      problems.Warning(std::string("Sky.") + key + " must be a colour like \"#4F9BEA\", got " +
                       Problems::Describe(*colour) + "; the default sky is used");
      // Parts already set are dropped as well: a good Top followed by a bad Bottom gives no custom
      // sky at all, not a mixture.
      return std::nullopt;
    }
    *target = *parsed;
  }
  return sky;
}

// An accepted name becomes the end of the path built by LevelTemplate::PathOf, as in
// "Levels/Level_Meadow", so slashes, dots and spaces are kept out. The explicit ranges do not
// depend on the locale.
bool IsValidName(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name) {
    const bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

using Patterns = std::map<std::string, WavePattern, std::less<>>;

// Named wave patterns; a broken one is left out (levels that use it are then rejected by name).
Patterns ReadPatterns(const Json& root, const std::string& source,
                      std::set<std::string, std::less<>>& broken) {
  Patterns patterns;
  auto it = root.find("WavePatterns");
  if (it == root.end()) return patterns;
  // Loading goes on with no patterns: levels that write out all their waves still load, while
  // those that use a pattern name are rejected.
  if (!it->is_object()) {
    Engine::Debug::LogError(source + ": WavePatterns must be an object of named waves; none is read");
    return patterns;
  }
  for (const auto& [name, wave] : it->items()) {
    if (Problems::IsComment(name)) continue;
    // Each pattern gets its own collector, so an error in one does not make ReadWave reject the
    // next.
    Problems problems(source + ": wave pattern " + Problems::Quote(name));
    if (std::optional<WavePattern> pattern = ReadWave(wave, problems)) {
      patterns.emplace(name, std::move(*pattern));
    } else {
      // Kept so that ReadLevel can report a broken pattern differently from a name that was never
      // defined.
      broken.insert(name);
    }
  }
  return patterns;
}

// Carries on after a bad member so that one run reports the others too, and decides at the end
// from problems.Ok(). Name errors that FromJson recorded in the same collector therefore reject
// the level here as well. The template is returned without its name, which FromJson fills in.
std::optional<std::pair<LevelData, LevelTemplate>> ReadLevel(
    const Json& entry, Problems& problems, const Patterns& patterns,
    const std::set<std::string, std::less<>>& broken) {
  if (!entry.is_object()) {
    problems.Error("a level must be an object, got " + Problems::Describe(entry));
    return std::nullopt;
  }
  problems.WarnUnknownKeys(
      entry, {"Name", "Sky", "Difficulty", "PlatformType", "PlayerHealth", "Waves", "RandomizeTheGivenWaves",
              "RandomWaveAmount", "RandomizeInitialIndexPerWave", "RandomizeInitialWaveAmount",
              "ConstantInitialSpawnIndex", "SpawnIndex"});
  LevelData level;
  LevelTemplate levelTemplate;

  // A failed read leaves the default difficulty in place; that value is not used, because the
  // recorded error discards the level below.
  if (std::optional<int> difficulty = ReadEnum(entry, "Difficulty", kDifficultyNames, problems)) {
    level.SetDifficulty(static_cast<Difficulty>(*difficulty));
  }
  if (std::optional<int> platform = ReadEnum(entry, "PlatformType", kPlatformNames, problems)) {
    level.SetPlatformType(static_cast<PlatformType>(*platform));
  }
  if (std::optional<int> health = ReadInt(entry, "PlayerHealth", problems, true)) {
    if (*health < 1)
      problems.Warning("PlayerHealth " + std::to_string(*health) + " is below 1; it is treated as 1");
    // Stored as written: 0 stays 0 here, and LevelData::PlayerHealth() returns 1 for it.
    level.SetPlayerHealth(*health);
  }
  if (std::optional<bool> on = ReadBool(entry, "RandomizeTheGivenWaves", problems))
    level.SetRandomizeTheGivenWaves(*on);
  if (std::optional<int> amount = ReadInt(entry, "RandomWaveAmount", problems, false)) {
    if (*amount < 0)
      problems.Warning("RandomWaveAmount " + std::to_string(*amount) + " is negative; no wave is drawn");
    level.SetRandomWaveAmount(*amount);
  }
  if (std::optional<bool> on = ReadBool(entry, "RandomizeInitialIndexPerWave", problems)) {
    level.SetRandomizeInitialIndexPerWave(*on);
  }
  if (std::optional<int> period = ReadInt(entry, "RandomizeInitialWaveAmount", problems, false)) {
    if (*period < 1) {
      problems.Warning("RandomizeInitialWaveAmount " + std::to_string(*period) +
                       " is below 1; it is treated as 1");
    }
    level.SetRandomizeInitialWaveAmount(*period);
  }
  if (std::optional<bool> on = ReadBool(entry, "ConstantInitialSpawnIndex", problems)) {
    level.SetConstantInitialSpawnIndex(*on);
  }
  if (std::optional<int> index = ReadInt(entry, "SpawnIndex", problems, false)) {
    if (*index < 0 || *index >= kSpawnPoints) {
      problems.Warning("SpawnIndex " + std::to_string(*index) + " is outside 0 to 31");
    }
    level.SetSpawnIndex(*index);
  }

  auto waves = entry.find("Waves");
  if (waves == entry.end()) {
    problems.Error("Waves is missing");
  } else if (!waves->is_array()) {
    problems.Error("Waves must be a list of waves, got " + Problems::Describe(*waves));
  } else {
    std::vector<WavePattern> list;
    for (size_t i = 0; i < waves->size(); ++i) {
      const Json& wave = (*waves)[i];
      if (wave.is_string()) {
        const std::string& name = wave.get_ref<const std::string&>();
        auto pattern = patterns.find(name);
        if (pattern != patterns.end()) {
          // Copied, not moved, since other waves and levels may use the same pattern.
          list.push_back(pattern->second);
        } else if (broken.count(name) != 0) {
          problems.Error("wave " + std::to_string(i + 1) + " uses the broken wave pattern " +
                         Problems::Quote(name));
        } else {
          problems.Error("wave " + std::to_string(i + 1) +
                         " names no wave pattern: " + Problems::Quote(name));
        }
        continue;
      }
      // The wave needs a collector of its own: with the level's, any earlier error would make
      // ReadWave reject a good wave. Its failure is therefore passed on to the level's collector
      // by hand below.
      Problems waveProblems(problems.Where() + ", wave " + std::to_string(i + 1));
      std::optional<WavePattern> pattern = ReadWave(wave, waveProblems);
      if (pattern) {
        list.push_back(std::move(*pattern));
      } else {
        problems.Error("wave " + std::to_string(i + 1) + " is broken");
      }
    }
    // Broken waves are absent from this list, but each has recorded an error, so a level with a
    // shortened list is not returned.
    level.SetWaves(std::move(list));
  }
  levelTemplate.Sky = ReadSky(entry, problems);
  if (!problems.Ok()) return std::nullopt;

  bool spawnsAny = false;
  for (const WavePattern& wave : level.Waves()) spawnsAny = spawnsAny || !wave.SpawnIndexes().empty();
  // Random play with an amount below 1 draws nothing, however full the waves are.
  // RandomizeTheGivenWaves set to true without a RandomWaveAmount ends up here, because the
  // default amount is 0.
  if (level.RandomizeTheGivenWaves() && level.RandomWaveAmount() < 1) spawnsAny = false;
  if (!spawnsAny) problems.Warning("no wave spawns an enemy; the level is won as soon as its waves are over");
  return std::make_pair(std::move(level), std::move(levelTemplate));
}

}  // namespace

std::shared_ptr<const LevelsData> LevelsData::Load(std::string_view path) {
  std::optional<std::string> text = Engine::Resources::LoadText(path);
  if (!text) {
    Engine::Debug::LogError(std::string(path) + ": the level data cannot be read; there are no levels");
    return nullptr;
  }
  return FromJson(*text, path);
}

std::shared_ptr<const LevelsData> LevelsData::FromJson(std::string_view text, std::string_view sourceName) {
  const std::string source(sourceName);
  std::optional<Json> root = Engine::JsonUtility::Parse(text);
  if (!root) {
    Engine::Debug::LogError(source + ": not valid JSON; there are no levels");
    return nullptr;
  }
  if (!root->is_object()) {
    Engine::Debug::LogError(source + ": must be an object with a \"LevelData\" list; there are no levels");
    return nullptr;
  }
  {
    // Unknown keys at the top level only bring a warning; this collector has no say in whether
    // loading goes on.
    Problems top(source);
    top.WarnUnknownKeys(*root, {"LevelData", "WavePatterns"});
  }
  auto list = root->find("LevelData");
  if (list == root->end() || !list->is_array()) {
    Engine::Debug::LogError(source + ": \"LevelData\" must be a list of levels; there are no levels");
    return nullptr;
  }

  std::set<std::string, std::less<>> broken;
  // Has to run before the level loop, which looks names up in both the patterns and the broken set
  // filled here.
  const Patterns patterns = ReadPatterns(*root, source, broken);

  std::vector<LevelData> levels;
  std::vector<LevelTemplate> templates;
  std::set<std::string, std::less<>> names;
  for (size_t i = 0; i < list->size(); ++i) {
    const Json& entry = (*list)[i];
    // Positions are counted from 1 in the JSON list, skipped levels included, so the number in the
    // log can differ from the level's final place.
    std::string where = source + ": level " + std::to_string(i + 1);
    std::string name;
    if (entry.is_object()) {
      auto it = entry.find("Name");
      // A Name that is not a string leaves name empty, and IsValidName then refuses it.
      if (it != entry.end() && it->is_string()) name = it->get<std::string>();
      if (!name.empty()) where += " " + Problems::Quote(name);
    }
    Problems problems(where);
    // An entry that is not an object is left to ReadLevel, which records the error for it.
    if (entry.is_object()) {
      if (entry.find("Name") == entry.end()) {
        problems.Error("Name is missing");
      } else if (!IsValidName(name)) {
        // Indexing a const JSON object requires the key to exist, which the first branch has made
        // certain.
        problems.Error("Name must be letters, digits, '_' or '-', got " + Problems::Describe(entry["Name"]));
      } else if (names.count(name) != 0) {
        problems.Error("Name is already used by an earlier level");
      }
    }
    auto read = ReadLevel(entry, problems, patterns, broken);
    if (!read || !problems.Ok()) {
      Engine::Debug::LogError(where + ": the level is skipped");
      continue;
    }
    // Only an accepted level claims its name: if the first "Meadow" is skipped, a later "Meadow"
    // can still load.
    names.insert(name);
    read->second.Name = name;
    // Skipped levels leave no gap: when the second of three is skipped, the third is played as
    // level 2.
    levels.push_back(std::move(read->first));
    templates.push_back(std::move(read->second));
  }
  if (levels.empty()) {
    Engine::Debug::LogError(source + ": no usable level; there are no levels");
    return nullptr;
  }
  return std::make_shared<const LevelsData>(std::move(levels), std::move(templates));
}

int LevelsData::LevelIndex(int playerLevel, int count) {
  if (count <= 0) return -1;
  // Widened so that playerLevel - 1 cannot overflow at int's minimum. The remainder takes the sign
  // of the dividend, so a negative one is moved up by count: with 3 levels, level 4 gives 3 % 3 =
  // 0, and level 0 gives -1 + 3 = 2, the last entry.
  const int64_t index = (static_cast<int64_t>(playerLevel) - 1) % count;
  return static_cast<int>(index < 0 ? index + count : index);
}

const LevelData* LevelsData::GetLevelData(int playerLevel) const {
  const int index = LevelIndex(playerLevel, Count());
  if (index < 0) {
    Engine::Debug::LogError("LevelsData: there are no levels");
    return nullptr;
  }
  // Points into this object's own list, so it must not be used after the LevelsData is gone.
  return &_levelData[static_cast<size_t>(index)];
}

const LevelData* LevelsData::GetCurrentLevelData() const {
  return GetLevelData(PlayerData::PlayerLevel());
}

// Names come from the templates, so data built in code without them gives an empty list even when
// Count() is above 0.
std::vector<std::string> LevelsData::LevelList() const {
  std::vector<std::string> names;
  names.reserve(_templates.size());
  for (const LevelTemplate& t : _templates) names.push_back(t.Name);
  return names;
}

}  // namespace CpiTemplate::Game::Scripts::Models
