#pragma once

#include <functional>

#include "engine/core/Connection.h"
#include "engine/core/Event.h"
#include "utils/SingletonBehaviour.h"

namespace CpiTemplate::Game::Scripts::Controllers {

// The game's bootstrap and its endless loop of levels: loads the player's stats, shows the loading
// panel, waits for the backend client's gate, then covers the screen, loads the level, uncovers it,
// and when the player leaves the game-over panel records the result and goes round again. Saves the
// stats when the application is paused or quits.
class GameController : public ZelkoUtils::SingletonBehaviour<GameController> {
 public:
  using Action = std::function<void()>;

  static inline Engine::Event<bool> Initialized;
  static inline Engine::Event<> InsufficientFundOccured;

  bool IsInitialized() const { return _isInitialized; }
  // A new value is stored, then Initialized(value) is raised; the current value does nothing.
  void SetIsInitialized(bool value);

  // Runs the action now when initialized, otherwise once when IsInitialized becomes true.
  void DoAfterInitialized(Action action);
  // For whatever detects a purchase the player cannot afford.
  void InsufficientFunds();

  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 protected:
  void OnAwake() override;

 private:
  void InitializeGame();
  void LoadMiniGame();
  void OnGameStarted();
  void OnGameEnded(bool success);

  bool _isInitialized = false;
  Engine::Connection _gameStarted;
  Engine::Connection _gameEnded;
};

}  // namespace CpiTemplate::Game::Scripts::Controllers
