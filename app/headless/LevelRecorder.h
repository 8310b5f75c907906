#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "app/headless/LevelReport.h"
#include "engine/core/Connection.h"

namespace App {

// Watches one level from the outside and counts what happened in it: spawned enemies (new ones seen
// each frame), hits (an enemy's body collider switching off, which only a punch does), deaths (kills
// are the deaths that pay coins; the others reached the player), the coins those kills paid (money
// spent on upgrades meanwhile does not count against them) and the level's outcome with its game time.
// Counting stops at the level's completion.
class LevelRecorder {
 public:
  LevelRecorder();

  // Looks at the scene; call after every frame.
  void Poll();

  bool Started() const { return _started; }
  bool Completed() const { return _result != LevelReport::Result::Unfinished; }
  LevelReport Report(int level, std::string levelTemplate) const;

 private:
  void OnDied();
  void OnMoneyUpdated();
  double Money() const;

  Engine::Connection _startedConnection;
  Engine::Connection _completedConnection;
  Engine::Connection _diedConnection;
  Engine::Connection _moneyConnection;

  bool _started = false;
  double _startTime = 0.0;
  double _endTime = 0.0;
  double _lastMoney = 0.0;
  double _earned = 0.0;
  LevelReport::Result _result = LevelReport::Result::Unfinished;
  std::unordered_set<uint64_t> _seen;
  std::unordered_map<uint64_t, bool> _bodyOn;
  int _hits = 0;
  int _deaths = 0;
  int _kills = 0;
  bool _deathAwaitingPay = false;
};

}  // namespace App
