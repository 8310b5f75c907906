/*
 * Turns a level's report into one line, as JSON for programs or as text for people. Both take the
 * result's word from ResultName, so the two formats name an outcome alike.
 */
#include "app/headless/LevelReport.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace App {

const char* LevelReport::ResultName(Result result) {
  switch (result) {
    case Result::Won:
      return "won";
    case Result::Lost:
      return "lost";
    // Leaves the switch for the shared return below, which also gives a value outside the enum a
    // name.
    case Result::Unfinished:
      break;
  }
  return "unfinished";
}

std::string LevelReport::ToJson() const {
  // The ordered variant keeps the keys in the order they are added.
  nlohmann::ordered_json json;
  json["level"] = level;
  json["template"] = levelTemplate;
  json["result"] = ResultName(result);
  // Rounds to milliseconds: 12.34567 is written as 12.346.
  json["seconds"] = std::round(seconds * 1000.0) / 1000.0;
  json["enemiesSpawned"] = enemiesSpawned;
  json["enemiesKilled"] = enemiesKilled;
  json["enemiesReachedPlayer"] = enemiesReachedPlayer;
  json["hits"] = hits;
  json["coinsEarned"] = coinsEarned;
  json["reward"] = reward;
  // A default-made JSON value is null, so no purchase reads as null and not as an empty string;
  // the league below does the same.
  json["bought"] = bought.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(bought);
  json["money"] = std::round(money * 100.0) / 100.0;
  json["upgrades"] = {{"Length", lengthLevel}, {"Scale", scaleLevel}, {"Income", incomeLevel}};
  json["league"] = league.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(league);
  json["leagueIndex"] = leagueIndex;
  json["position"] = position;
  json["round"] = round;
  return json.dump();
}

std::string LevelReport::ToText() const {
  // A longer line is cut to 511 characters and still ends properly, since snprintf counts the
  // closing null in the size.
  char line[512];
  std::snprintf(
      line, sizeof line,
      "level %d (%s): %s after %.2f s; enemies %d spawned, %d killed, %d reached the player; %d "
      "hits, %lld coins; reward %d; bought %s; money %.2f; upgrades length %d, scale %d, income %d; "
      "league %s, position %d",
      level, levelTemplate.c_str(), ResultName(result), seconds, enemiesSpawned, enemiesKilled,
      enemiesReachedPlayer, hits, static_cast<long long>(coinsEarned), reward,
      bought.empty() ? "nothing" : bought.c_str(), money, lengthLevel, scaleLevel, incomeLevel,
      league.empty() ? "none" : league.c_str(), position);
  return line;
}

}  // namespace App
