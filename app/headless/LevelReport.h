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
  int64_t coinsEarned = 0;  // money earned in the level itself (its kills)

  // The player's profile once the level is over: after its game-over panel when the run goes through
  // it (--levels), else at the level's end.
  int round = 1;       // the level's place in the run, from 1
  int reward = 0;      // coins claimed on the game-over panel
  std::string bought;  // the upgrade bought before the level; empty when none
  double money = 0.0;
  int lengthLevel = 1;
  int scaleLevel = 1;
  int incomeLevel = 1;
  std::string league;  // the league's name; empty before the first league table
  int leagueIndex = -1;
  int position = 1;

  static const char* ResultName(Result result);
  // One JSON object on one line.
  std::string ToJson() const;
  // One line for people.
  std::string ToText() const;
};

}  // namespace App
