/*
 * Plays a level's enemy waves and decides when the level is won. Start loads the level, subscribes
 * to deaths and completion, and waits for the first touch, which launches SpawnRoutine; the
 * routine fills _enemies through SpawnEnemy. Deaths take entries out, and both a death and the end
 * of the waves check whether the list is empty. _completionRequested and _levelEnded keep the win
 * to one request, while _punchLanded decides whether releases still bring back the aiming hint.
 */
#include "game/enemies/EnemySpawnController.h"

#include <algorithm>
#include <numeric>

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/log/Debug.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Wait.h"
#include "engine/tween/Tweens.h"
#include "game/controllers/InGameController.h"
#include "game/enemies/EnemyBehaviour.h"
#include "game/enemies/ListExtensions.h"
#include "game/input/InputController.h"
#include "game/levels/LevelBehaviour.h"
#include "game/tutorials/TutorialController.h"

namespace CpiTemplate::Game::Scripts::Enemies {

namespace {

using ::Game::Scripts::Helpers::Extensions::ListExtensions;
using Tutorials::TutorialController;
using Tutorials::TutorialType;

// Shows a hint if the scene has the tutorial controller; false when it could not show.
bool PlayTutorial(TutorialType type, TutorialController::Action onComplete, const std::string& text) {
  if (Engine::FindObjectOfType<TutorialController>(true) == nullptr) return false;
  TutorialController* tutorials = TutorialController::Instance();
  return tutorials != nullptr && tutorials->Play(type, std::move(onComplete), text, 1.0f);
}

}  // namespace

std::vector<EnemyBehaviour*> EnemySpawnController::Enemies() const {
  std::vector<EnemyBehaviour*> living;
  for (const Engine::Ref<EnemyBehaviour>& enemy : _enemies) {
    // A Ref tests false once its enemy is gone, so the result can be shorter than _enemies until
    // the next prune.
    if (enemy) living.push_back(enemy.Get());
  }
  return living;
}

Engine::Vector3 EnemySpawnController::SpawnPoint(long long k) const {
  // Point 8 gives the fraction 8 * 0.03125 = 0.25, a quarter of the way along the path. Without a
  // path every point is the spawner's own position.
  if (Engine::SplineComputer* path = _spawnPath.Get()) return path->EvaluatePosition(SpawnFraction(k));
  return transform().Position();
}

void EnemySpawnController::Start() {
  _spawnPath = GetComponentInChildren<Engine::SplineComputer>();
  if (!_spawnPath) {
    Engine::Debug::LogError(
        "EnemySpawnController: no spawn path among its children; enemies appear at the spawner");
  }
  _enemies.clear();
  if (_levelsData) {
    _currentLevelData = _levelsData->GetCurrentLevelData();
  } else {
    Engine::Debug::LogError("EnemySpawnController: no level data; the level has no waves");
  }

  _poses.resize(MaxSpawnPoint);
  std::iota(_poses.begin(), _poses.end(), 0);
  ListExtensions::Shuffle(_poses);
  _index = 0;

  if (_currentLevelData) _waves = _currentLevelData->Waves();

  Engine::Ref<EnemySpawnController> self(this);
  // The callbacks capture a Ref and test it, so an event that outlives the spawner does nothing.
  _died = EnemyBehaviour::Died.Subscribe([self](EnemyBehaviour* enemy) {
    if (self) self->OnEnemyDied(enemy);
  });
  _completed = Levels::LevelBehaviour::Completed.Subscribe([self](bool isSuccess) {
    if (self) self->OnLevelCompleted(isSuccess);
  });

  const bool hintShows = PlayTutorial(
      TutorialType::Tap,
      [self] {
        if (self) self->OnFirstTouch();
      },
      "Tap To Start");
  if (!hintShows) {
    // Nothing would ever call the hint's completion: take the first touch directly.
    _pointerDown = InputController::PointerDown.Subscribe([self](Engine::Vector2) {
      if (!self) return;
      self->_pointerDown.Disconnect();
      self->OnFirstTouch();
    });
  }
}

void EnemySpawnController::OnDisable() {
  _died.Disconnect();
  _completed.Disconnect();
  _pointerDown.Disconnect();
  _pointerUp.Disconnect();
  _aimHintAgain.Kill();
}

void EnemySpawnController::OnFirstTouch() {
  // Once per level, and never after it has ended (a stopped hint still completes).
  if (_wavesStarted || _levelEnded || !gameObject().ActiveInHierarchy()) return;
  _wavesStarted = true;
  _pointerDown.Disconnect();
  _bCoSpawn = true;
  _coSpawn = StartCoroutine(SpawnRoutine().Named("EnemySpawnController.SpawnRoutine"));
  PlayTutorial(TutorialType::Drag, nullptr, "Drag To Aim");
  // A new player who misses sees the aiming hint again, until a punch lands.
  Engine::Ref<EnemySpawnController> self(this);
  _pointerUp = InputController::PointerUp.Subscribe([self] {
    if (self) self->OnRelease();
  });
}

// A const query that caches its answer: once true, it stays true and the list is no longer
// scanned. An enemy hit and then removed is covered by OnEnemyDied, which records the hit first.
bool EnemySpawnController::PunchLanded() const {
  if (_punchLanded) return true;
  for (const Engine::Ref<EnemyBehaviour>& enemy : _enemies) {
    if (enemy && enemy->IsHit()) _punchLanded = true;
  }
  return _punchLanded;
}

void EnemySpawnController::OnRelease() {
  if (_levelEnded || PunchLanded()) {
    _pointerUp.Disconnect();
    return;
  }
  // The fist needs a moment to fly out: judge the punch once it had the time to land.
  Engine::Ref<EnemySpawnController> self(this);
  // Each release restarts the wait, so several quick releases lead to one check, 1.5 s after the
  // last.
  _aimHintAgain.Kill();
  _aimHintAgain = Engine::Tweens::DelayedCall(AimHintAgainAfter, [self] {
                    if (self) self->RemindToAim();
                  }).SetTarget(*this);
}

// The early returns for a held pointer or another hint leave _pointerUp connected, which is what
// lets the next release start the wait again; only a landed punch or the level's end disconnects
// it here.
void EnemySpawnController::RemindToAim() {
  if (_levelEnded || PunchLanded()) {
    _pointerUp.Disconnect();
    return;
  }
  // Aiming again already, or another hint showing: the next release judges again.
  if (InputController::IsPressed()) return;
  if (Engine::FindObjectOfType<TutorialController>(true) == nullptr) return;
  TutorialController* tutorials = TutorialController::Instance();
  if (tutorials == nullptr || tutorials->ActiveTutorial() != nullptr) return;
  PlayTutorial(TutorialType::Drag, nullptr, "Drag To Aim");
}

Engine::Routine EnemySpawnController::SpawnRoutine() {
  if (const Models::LevelData* level = _currentLevelData) {
    long long offset =
        level->ConstantInitialSpawnIndex() ? level->SpawnIndex() : Engine::Random::Range(0, MaxSpawnPoint);

    // Pointers, not copies: the entries taken from _waves need it unchanged while the routine
    // waits between waves, and only Start assigns it.
    std::vector<const Models::WavePattern*> waves;
    if (level->RandomizeTheGivenWaves()) {
      for (int i = 0; i < level->RandomWaveAmount(); ++i) {
        if (const Models::WavePattern* wave = ListExtensions::GetRandomElement(_waves)) waves.push_back(wave);
      }
    } else {
      for (const Models::WavePattern& wave : _waves) waves.push_back(&wave);
    }

    const size_t period = static_cast<size_t>(level->RandomizeInitialWaveAmount());
    for (size_t i = 0; i < waves.size(); ++i) {
      // With a period of 3 and seven waves, a new offset is drawn before waves 0, 3 and 6; the
      // waves between keep the last one. The offset chosen above is then replaced before the first
      // wave.
      if (level->RandomizeInitialIndexPerWave() && i % period == 0)
        offset = Engine::Random::Range(0, MaxSpawnPoint);
      // The common offset shifts the pattern without changing its spacing: indexes 0, 8 and 16
      // with offset 5 use points 5, 13 and 21.
      for (int s : waves[i]->SpawnIndexes()) SpawnEnemy(s + offset);
      // The last wave's delay is waited out too, so OnWavesFinished runs only after it.
      co_yield Engine::Wait::Seconds(static_cast<float>(waves[i]->DelayAfterwards()));
    }
  }
  OnWavesFinished();
}

// Needs _currentLevelData, which SpawnRoutine has checked before its loop. The path supplies x and
// z only, as the height is fixed at SpawnHeight. An enemy that cannot be created, or lacks its
// behaviour, is logged and neither counted nor listed, so it cannot hold up the win.
EnemyBehaviour* EnemySpawnController::SpawnEnemy(long long k) {
  const Engine::Vector3 p = SpawnPoint(k);
  Engine::Transform* parent = _spawnPath ? &_spawnPath->transform() : &transform();
  Engine::GameObject* object = Engine::Resources::Instantiate(_enemy, parent);
  if (object == nullptr) {
    Engine::Debug::LogError("EnemySpawnController: cannot create the enemy '" + _enemy + "'");
    return nullptr;
  }
  object->transform().SetPositionAndRotation({p.x, SpawnHeight, p.z}, Engine::Quaternion::Identity());
  EnemyBehaviour* enemy = object->GetComponent<EnemyBehaviour>();
  if (enemy == nullptr) {
    Engine::Debug::LogError("EnemySpawnController: the enemy '" + _enemy + "' has no EnemyBehaviour");
    Engine::Destroy(object);
    return nullptr;
  }
  ++_spawnedCount;
  enemy->InitializeAtRandomDifficulty(*_currentLevelData);
  _enemies.emplace_back(enemy);
  return enemy;
}

void EnemySpawnController::OnEnemyDied(EnemyBehaviour* enemy) {
  auto it = std::find_if(_enemies.begin(), _enemies.end(),
                         [enemy](const Engine::Ref<EnemyBehaviour>& e) { return e.Get() == enemy; });
  // Only this level's enemies count: an empty list must not be "won" by a stranger's death.
  if (it == _enemies.end()) return;
  // Recorded before the entry is erased, since PunchLanded scans only listed enemies.
  if (enemy->IsHit()) _punchLanded = true;
  _enemies.erase(it);
  PruneDeadEnemies();
  if (_enemies.empty()) CompleteLevel();
}

void EnemySpawnController::OnLevelCompleted(bool) {
  _completed.Disconnect();
  _pointerDown.Disconnect();
  _pointerUp.Disconnect();
  _aimHintAgain.Kill();
  // From here on OnFirstTouch, the aiming hint and CompleteLevel do nothing; _died stays
  // connected, so later deaths still leave the list.
  _levelEnded = true;
  if (_bCoSpawn) {
    StopCoroutine(_coSpawn);
    _bCoSpawn = false;
  }
}

void EnemySpawnController::OnWavesFinished() {
  _wavesFinished = true;
  // A level whose waves left no one alive (or spawned no one) is won now, or it would never end.
  PruneDeadEnemies();
  if (_enemies.empty()) CompleteLevel();
}

void EnemySpawnController::CompleteLevel() {
  // One win per level: the level announces Completed once per call.
  if (_completionRequested || _levelEnded) return;
  Levels::LevelBehaviour* level = CurrentLevel();
  if (level == nullptr) {
    Engine::Debug::LogError("EnemySpawnController: there is no current level to complete");
    return;
  }
  // Set only once a level was found, so a failed attempt can be repeated by a later death or the
  // end of the waves.
  _completionRequested = true;
  level->CompleteLevel(true, CompleteDelay);
}

void EnemySpawnController::PruneDeadEnemies() {
  std::erase_if(_enemies, [](const Engine::Ref<EnemyBehaviour>& e) { return !e; });
}

Levels::LevelBehaviour* EnemySpawnController::CurrentLevel() const {
  // The spawner lives in its level; a spawner placed outside one falls back to the session's level.
  if (auto* own = GetComponentInParent<Levels::LevelBehaviour>()) return own;
  using Controllers::InGameController;
  if (Engine::FindObjectOfType<InGameController>(true) == nullptr) return nullptr;
  InGameController* session = InGameController::Instance();
  return session ? session->CurrentLevel() : nullptr;
}

}  // namespace CpiTemplate::Game::Scripts::Enemies
