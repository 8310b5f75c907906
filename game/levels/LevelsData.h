#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/levels/LevelData.h"
#include "game/levels/LevelTemplate.h"

namespace CpiTemplate::Game::Scripts::Models {

// The game's levels in play order, with the template of each (same order), read from
// assets/levels.json:
//
//   { "WavePatterns": { "Ring4": { "SpawnIndexes": [0, 8, 16, 24], "DelayAfterwards": 6 } },
//     "LevelData": [ { "Name": "Meadow", "Difficulty": 0, "PlatformType": 0, "PlayerHealth": 3,
//                      "Waves": ["Ring4", { "SpawnIndexes": [4, 20], "DelayAfterwards": 4 }],
//                      "Sky": { "Top": "#4F9BEA", "Horizon": "#CFE8FA", "Bottom": "#8C99A8" } } ] }
//
// Difficulty and PlatformType take their number or their name. Optional members keep LevelData's
// defaults. Keys starting with "_" are comments. A level with a bad or missing required member is
// skipped with an error that names the level and the member; doubtful values (health below 1, a
// spawn index outside 0..31, ...) are kept with a warning. Nothing here throws.
class LevelsData {
 public:
  static constexpr std::string_view DefaultPath = "levels.json";

  LevelsData() = default;
  // Built in code; `templates` is either empty or one per level.
  explicit LevelsData(std::vector<LevelData> levels, std::vector<LevelTemplate> templates = {})
      : _levelData(std::move(levels)), _templates(std::move(templates)) {}

  // Reads the asset through the engine's resources. Null, with an error in the log, when the file is
  // missing, is not JSON, or holds no usable level.
  static std::shared_ptr<const LevelsData> Load(std::string_view path = DefaultPath);
  // The same from text; `source` names it in the log.
  static std::shared_ptr<const LevelsData> FromJson(std::string_view text,
                                                    std::string_view source = DefaultPath);

  // The level for the profile's PlayerLevel; null (with an error) when there is none.
  const LevelData* GetCurrentLevelData() const;
  // Level number n (1-based) picks entry (n - 1) mod Count(), also for n below 1.
  const LevelData* GetLevelData(int playerLevel) const;
  // (playerLevel - 1) mod count, never negative; -1 when count is not positive.
  static int LevelIndex(int playerLevel, int count);

  int Count() const { return static_cast<int>(_levelData.size()); }
  const std::vector<LevelData>& Levels() const { return _levelData; }
  // One per level when read from JSON; empty when built in code without them.
  const std::vector<LevelTemplate>& Templates() const { return _templates; }
  // The template names in level order: the session loop's level list.
  std::vector<std::string> LevelList() const;

 private:
  std::vector<LevelData> _levelData;
  std::vector<LevelTemplate> _templates;
};

}  // namespace CpiTemplate::Game::Scripts::Models
