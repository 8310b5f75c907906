/*
 * Counts a level from two sources: signals, which mark its start and end and tell of deaths and
 * money changes as they happen, and Poll, which compares each watched enemy with its state at the
 * poll before. A kill takes two signals: a death raises a flag, and the next money change lowers
 * it, counts the kill and adds the change to the earnings. Poll lowers the flag too, so a money
 * change after it is not taken as pay for an earlier death.
 */
#include "app/headless/LevelRecorder.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/physics/Collider.h"
#include "engine/time/Time.h"
#include "game/enemies/EnemyBehaviour.h"
#include "game/levels/LevelBehaviour.h"
#include "game/profile/PlayerData.h"

namespace App {

namespace {

using CpiTemplate::Game::Scripts::Enemies::EnemyBehaviour;
using CpiTemplate::Game::Scripts::Levels::LevelBehaviour;
using CpiTemplate::Game::Scripts::Models::PlayerData;

}  // namespace

LevelRecorder::LevelRecorder() {
  _startedConnection = LevelBehaviour::Started.Subscribe([this] {
    if (_started) return;
    _started = true;
    _startTime = Engine::Time::GameTime();
    _lastMoney = Money();
  });
  _completedConnection = LevelBehaviour::Completed.Subscribe([this](bool won) {
    if (!_started || Completed()) return;
    _result = won ? LevelReport::Result::Won : LevelReport::Result::Lost;
    _endTime = Engine::Time::GameTime();
  });
  _diedConnection = EnemyBehaviour::Died.Subscribe([this](EnemyBehaviour*) { OnDied(); });
  _moneyConnection = PlayerData::MoneyUpdated.Subscribe([this] { OnMoneyUpdated(); });
  // Enemies that are already there announce nothing more, so they are collected here; Watch keeps
  // one entry for an enemy met both ways.
  for (EnemyBehaviour* enemy : Engine::FindObjectsOfType<EnemyBehaviour>(true)) Watch(enemy);
  _spawnedConnection = EnemyBehaviour::Spawned.Subscribe([this](EnemyBehaviour* enemy) { Watch(enemy); });
}

void LevelRecorder::Watch(EnemyBehaviour* enemy) {
  // An id stays in the set after its entry is erased from the list, so the same enemy cannot be
  // counted as spawned twice.
  if (enemy != nullptr && _watchedIds.insert(enemy->InstanceId()).second) _watched.push_back({enemy});
}

double LevelRecorder::Money() const {
  return static_cast<double>(PlayerData::Money());
}

void LevelRecorder::OnDied() {
  if (!_started || Completed()) return;
  ++_deaths;
  // A defeated enemy is paid right after it announces its death; one that reached the player is not.
  _deathAwaitingPay = true;
}

void LevelRecorder::OnMoneyUpdated() {
  const double money = Money();
  // The last amount is brought up to date on changes that are no pay as well. With 100 coins, an
  // upgrade for 30 leaves 70 here, and a kill paying 5 then gives 75 - 70 = 5, not -25.
  const double change = money - _lastMoney;
  _lastMoney = money;
  if (!_deathAwaitingPay || !_started || Completed()) return;
  _deathAwaitingPay = false;
  ++_kills;
  _earned += change;
}

void LevelRecorder::Poll() {
  _deathAwaitingPay = false;
  if (!_started || Completed()) return;
  // Entries whose enemy is gone must leave first: the loop uses the pointer without a null check.
  std::erase_if(_watched, [](const Watched& w) { return !w.enemy; });
  for (Watched& w : _watched) {
    EnemyBehaviour* enemy = w.enemy.Get();
    // What a search of the scene would find: live, active enemies not being destroyed.
    const Engine::GameObject& object = enemy->gameObject();
    if (enemy->IsDestroyRequested() || object.IsDestroyRequested() || !object.ActiveInHierarchy()) continue;
    if (!w.seen) {
      w.seen = true;
      ++_seen;
    }
    const Engine::Collider* body = enemy->GetCollider();
    const bool on = body != nullptr && body->Enabled();
    // A hit is the change from on to off between two polls. An enemy first seen with its body off
    // is no hit, and neither is a body switched off by death.
    if (w.known && w.bodyOn && !on && !enemy->IsDead()) ++_hits;
    w.known = true;
    w.bodyOn = on;
  }
}

LevelReport LevelRecorder::Report(int level, std::string levelTemplate) const {
  LevelReport report;
  report.level = level;
  report.levelTemplate = std::move(levelTemplate);
  report.result = _result;
  // A level still being played is timed up to now.
  const double end = Completed() ? _endTime : Engine::Time::GameTime();
  report.seconds = _started ? end - _startTime : 0.0;
  report.enemiesSpawned = _seen;
  report.enemiesKilled = _kills;
  report.enemiesReachedPlayer = _deaths - _kills;
  report.hits = _hits;
  report.coinsEarned = static_cast<int64_t>(std::llround(_earned));
  return report;
}

}  // namespace App
