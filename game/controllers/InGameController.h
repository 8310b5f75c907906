#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/levels/LevelBehaviour.h"
#include "utils/SingletonBehaviour.h"

namespace CpiTemplate::Game::Scripts::Controllers {

// Loads, starts, ends and disposes one level at a time: the level template for the player's level
// number, the in-game panel, and after the level's end the game-over panel with a coin reward.
class InGameController : public ZelkoUtils::SingletonBehaviour<InGameController> {
 public:
  using Callback = std::function<void()>;
  using LevelBehaviour = ::CpiTemplate::Game::Scripts::Levels::LevelBehaviour;

  static constexpr const char* EndGameRoutineName = "InGameController.EndGameRoutine";

  // Raised once a level has started (after the in-game panel was asked for).
  static inline Engine::Event<> GameStarted;
  // Raised when the player leaves the game-over panel, with the level's outcome.
  static inline Engine::Event<bool> GameEnded;

  // Scene data: the level names in play order; LevelTemplate::PathOf(name) is each one's template.
  const std::vector<std::string>& Levels() const { return _levelList; }
  void SetLevels(std::vector<std::string> levelList) { _levelList = std::move(levelList); }

  // The level loaded now; null before the first and once the loaded one has been destroyed.
  LevelBehaviour* CurrentLevel() const { return _currentLevel.Get(); }

  // Keeps the names whose template is registered, with an error for each one that is not. False,
  // with an error, when none is left: then no level can be loaded.
  bool ValidateLevels();
  // The template path for a player level: (playerLevel - 1) mod the list's length, never negative.
  // Empty when the list is empty.
  std::string GetLevelToLoad(int playerLevel) const;

  // Creates and starts the level for the profile's player level; callback runs once it has started.
  // False, with an error, when the level cannot be created (then callback does not run).
  bool Initialize(Callback callback);
  // Announces the level's disposal, then destroys its object.
  void Dispose();

 protected:
  void OnAwake() override {}

 private:
  void RegisterEvents();
  void UnRegisterEvents();
  void OnLevelCompleted(bool isSuccess);
  void StartGame();
  void EndGame(bool success);
  Engine::Routine EndGameRoutine(bool success);
  static Engine::Routine EndGameSteps(bool success);

  std::vector<std::string> _levelList;
  Engine::Ref<LevelBehaviour> _currentLevel;
  Engine::Connection _levelCompleted;
};

}  // namespace CpiTemplate::Game::Scripts::Controllers
