/*
 * Runs one level from creation to result. Initialize picks a template by the player's level,
 * creates it and, once the level reports itself started, opens the in-game panel, subscribes to
 * its completion and raises GameStarted. Completion drops that subscription and starts a routine
 * that waits a second and opens the game-over panel, whose callback raises GameEnded. Dispose is
 * not part of this chain: whoever handles GameEnded calls it before the next Initialize.
 * ValidateLevels belongs before the first Initialize, since it removes the names that could not be
 * created.
 */
#include "game/controllers/InGameController.h"

#include <memory>

#include "coroutine/EnumeratorExtensions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/StaticFacades.h"
#include "engine/log/Debug.h"
#include "engine/math/Random.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Wait.h"
#include "game/levels/LevelTemplate.h"
#include "game/panels/GameContentTypes.h"
#include "game/panels/GameOverPanelParams.h"
#include "game/profile/PlayerData.h"
#include "game/tutorials/TutorialController.h"
#include "navigation/Nav.h"
#include "navigation/PanelManager.h"

namespace CpiTemplate::Game::Scripts::Controllers {

namespace {

using Models::LevelTemplate;
using Models::PlayerData;
using ZelkoNavigation::Nav;

// With no resource store bound, each template counts as missing, so ValidateLevels would empty the
// list.
bool TemplateExists(const std::string& path) {
  const Engine::ResourceStore* store = Engine::Resources::Bound();
  return store != nullptr && store->HasTemplate(path);
}

}  // namespace

// Rewrites the list itself and keeps its order, so player levels then count over the remaining
// names: with A, B, C and no template for B, level 2 loads C.
bool InGameController::ValidateLevels() {
  std::vector<std::string> loadable;
  for (const std::string& name : _levelList) {
    const std::string path = LevelTemplate::PathOf(name);
    if (TemplateExists(path)) {
      loadable.push_back(name);
    } else {
      Engine::Debug::LogError("Level template " + path + " cannot be found; the level is skipped.");
    }
  }
  _levelList = std::move(loadable);
  if (_levelList.empty()) {
    Engine::Debug::LogError(
        "No level can be loaded: the level list is empty or none of its templates exists.");
    return false;
  }
  return true;
}

// With three levels, player level 4 gives 3 % 3 = 0, the first entry again; level 0 gives (-1 % 3
// + 3) % 3 = 2, the last one.
std::string InGameController::GetLevelToLoad(int playerLevel) const {
  const int count = static_cast<int>(_levelList.size());
  // Must come before the index is computed, which would otherwise divide by zero.
  if (count == 0) return {};
  // The profile clamps its level on load, but a level below 1 must still pick a valid entry.
  const int index = ((playerLevel - 1) % count + count) % count;
  return LevelTemplate::PathOf(_levelList[static_cast<size_t>(index)]);
}

bool InGameController::Initialize(Callback callback) {
  const std::string path = GetLevelToLoad(PlayerData::PlayerLevel());
  if (path.empty()) {
    Engine::Debug::LogError("No level to load: the level list is empty.");
    return false;
  }
  Engine::GameObject* level = Engine::Resources::Instantiate(path);
  if (level == nullptr) return false;  // the resources logged the unknown path
  LevelBehaviour* behaviour = level->GetComponent<LevelBehaviour>();
  if (behaviour == nullptr) {
    Engine::Debug::LogError("Level template " + path + " has no LevelBehaviour on its root.");
    // The object already exists but _currentLevel does not point to it, so Dispose could not
    // remove it later.
    Engine::Destroy(*level);
    return false;
  }
  // Stored before the level initializes, so CurrentLevel() already finds it when the callback
  // below runs, even if that happens at once.
  _currentLevel = behaviour;
  Engine::Ref<InGameController> self(this);
  // The order matters: the panel is requested first, GameStarted follows, and the caller's
  // callback comes last, which GameController uses to uncover the screen. That callback runs even
  // if this controller is gone, so the screen does not stay covered.
  behaviour->Initialize([self, callback = std::move(callback)] {
    if (ZelkoNavigation::PanelManager* panels = Nav::Panel())
      panels->ChangePanel(GameContentTypes::InGamePanel);
    if (self) self->StartGame();
    if (callback) callback();
  });
  return true;
}

void InGameController::Dispose() {
  LevelBehaviour* level = _currentLevel.Get();
  if (level == nullptr) return;
  level->Dispose();
  Engine::Destroy(level->gameObject());
}

void InGameController::RegisterEvents() {
  Engine::Ref<InGameController> self(this);
  _levelCompleted = LevelBehaviour::Completed.Subscribe([self](bool isSuccess) {
    if (self) self->OnLevelCompleted(isSuccess);
  });
}

void InGameController::UnRegisterEvents() {
  _levelCompleted.Disconnect();
}

void InGameController::StartGame() {
  RegisterEvents();
  GameStarted.Raise();
}

void InGameController::OnLevelCompleted(bool isSuccess) {
  EndGame(isSuccess);
  if (auto* tutorials = Tutorials::TutorialController::Instance()) tutorials->StopActiveTutorial();
}

// Disconnecting first keeps a second completion of the same level from starting another routine
// and another game-over panel.
void InGameController::EndGame(bool success) {
  UnRegisterEvents();
  ZelkoCoroutine::EnumeratorExtensions::StartCoroutine(EndGameRoutine(success));
}

Engine::Routine InGameController::EndGameRoutine(bool success) {
  return EndGameSteps(success).Named(EndGameRoutineName);
}

// Static and given just the outcome by value, so resuming after the wait does not touch a
// controller that may be gone by then.
Engine::Routine InGameController::EndGameSteps(bool success) {
  co_yield Engine::Wait::Seconds(1.0f);
  Engine::Debug::Log("GameoverPanel");
  // The upper bound is exclusive for integers, so the reward is 100 to 199 coins.
  const int earnedCoin = Engine::Random::Range(100, 200);
  ZelkoNavigation::PanelManager* panels = Nav::Panel();
  if (panels == nullptr || !panels->Definitions().ContainsKey(GameContentTypes::GameOverPanel)) {
    // The game-over panel closes the loop; a scene without one ends its play here.
    Engine::Debug::LogWarning("No game-over panel is defined: the level loop stops after this level.");
    co_return;
  }
  // The reward is only handed to the panel here, not added to the player's money. GameEnded
  // depends on the panel running this callback, and GameController loads the next level from that
  // event.
  panels->ChangePanel(
      std::make_shared<::Game::Scripts::Views::Panels::GameOverPanelParams>(success, earnedCoin, [success] {
        if (GameEnded.HasSubscribers()) GameEnded.Raise(success);
      }));
}

namespace {

// A new game starts without the last game's subscribers to the static events.
const Engine::StaticFacades::Registrar inGameControllerRegistrar("InGameController", [] {
  InGameController::GameStarted.Clear();
  InGameController::GameEnded.Clear();
});

}  // namespace

}  // namespace CpiTemplate::Game::Scripts::Controllers
