#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/headless/LevelReport.h"
#include "engine/core/Connection.h"
#include "engine/core/Ref.h"

namespace CpiTemplate::Game::Scripts::Enemies {
class EnemyBehaviour;
}

namespace App {

// Watches one level from the outside and counts what happened in it: spawned enemies (new ones seen
// each frame; it follows the enemies there were at its creation and those announced since by
// EnemyBehaviour::Spawned, so a frame costs the living enemies, not the scene), hits (an enemy's body
// collider switching off, which only a punch does), deaths (kills are the deaths that pay coins; the others
// reached the player), the coins those kills paid (money spent on upgrades meanwhile does not count against
// them) and the level's outcome with its game time. Counting stops at the level's completion.
class LevelRecorder {
 public:
  LevelRecorder();

  // Looks at the enemies; call after every frame.
  void Poll();

  bool Started() const { return _started; }
  bool Completed() const { return _result != LevelReport::Result::Unfinished; }
  LevelReport Report(int level, std::string levelTemplate) const;

 private:
  struct Watched {
    Engine::Ref<CpiTemplate::Game::Scripts::Enemies::EnemyBehaviour> enemy;
    bool seen = false;   // counted as spawned
    bool known = false;  // bodyOn holds its state at an earlier poll
    bool bodyOn = false;
  };

  void Watch(CpiTemplate::Game::Scripts::Enemies::EnemyBehaviour* enemy);
  void OnDied();
  void OnMoneyUpdated();
  double Money() const;

  Engine::Connection _startedConnection;
  Engine::Connection _completedConnection;
  Engine::Connection _diedConnection;
  Engine::Connection _moneyConnection;
  Engine::Connection _spawnedConnection;

  bool _started = false;
  double _startTime = 0.0;
  double _endTime = 0.0;
  double _lastMoney = 0.0;
  double _earned = 0.0;
  LevelReport::Result _result = LevelReport::Result::Unfinished;
  std::vector<Watched> _watched;  // in the order they appeared
  std::unordered_set<uint64_t> _watchedIds;
  int _seen = 0;
  int _hits = 0;
  int _deaths = 0;
  int _kills = 0;
  bool _deathAwaitingPay = false;
};

}  // namespace App
