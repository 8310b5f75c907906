#pragma once

#include <cstdint>
#include <string>

namespace App {

// What one played level came to, as the headless runner prints it.
struct LevelReport {
  enum class Result { Won, Lost, Unfinished };

  int level = 0;
  std::string levelTemplate;  // "Levels/Level_<name>"
  Result result = Result::Unfinished;
  double seconds = 0.0;  // game time from the level's start to its completion (or to the end of the run)
  int enemiesSpawned = 0;
  int enemiesKilled = 0;
  int enemiesReachedPlayer = 0;
  int hits = 0;
  int64_t coinsEarned = 0;

  static const char* ResultName(Result result);
  // One JSON object on one line.
  std::string ToJson() const;
  // One line for people.
  std::string ToText() const;
};

}  // namespace App
