#include "game/controllers/GameController.h"

#include <limits>
#include <memory>

#include "analytics/ZelAnalyticsController.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/StaticFacades.h"
#include "engine/device/Haptics.h"
#include "engine/log/Debug.h"
#include "game/controllers/CrossfadeBehaviour.h"
#include "game/controllers/InGameController.h"
#include "game/panels/GameContentTypes.h"
#include "game/profile/PlayerData.h"
#include "game/stats/PlayerStats.h"
#include "navigation/Nav.h"
#include "navigation/PanelManager.h"
#include "tq/ZelTq.h"
#include "tq/ZelTqControllerBase.h"

namespace CpiTemplate::Game::Scripts::Controllers {

namespace {

using Behaviours::CrossfadeBehaviour;
using Models::PlayerData;
using ZelkoNavigation::Nav;

}  // namespace

void GameController::OnAwake() {
  MorStats::PlayerStats::Initialize(PlayerData::Stats());
  // The stored switches, as soon as the profile is read: the first sound already follows them.
  Engine::AudioListener::SetVolume(PlayerData::SoundEnabled() ? 1.0f : 0.0f);
  Engine::Haptics::SetEnabled(PlayerData::Vibration());
  Engine::Application::SetTargetFrameRate(-1);
  if (ZelkoNavigation::PanelManager* panels = Nav::Panel()) panels->Open(GameContentTypes::LoadingPanel);
  Engine::Ref<GameController> self(this);
  ZelkoTQ::ZelTqControllerBase::DoAfterInitialized([self] {
    if (self) self->InitializeGame();
  });
}

void GameController::SetIsInitialized(bool value) {
  if (_isInitialized == value) return;
  _isInitialized = value;
  Initialized.Raise(value);
}

void GameController::DoAfterInitialized(Action action) {
  if (_isInitialized) {
    if (action) action();
    return;
  }
  Engine::Ref<GameController> self(this);
  auto token = std::make_shared<Engine::EventToken>();
  *token = Initialized.Add([self, token, action = std::move(action)](bool) {
    // A raise while still not initialized leaves the handler waiting.
    if (!self || !self->_isInitialized) return;
    Initialized.Remove(*token);
    if (action) action();
  });
}

void GameController::InsufficientFunds() {
  if (InsufficientFundOccured.HasSubscribers()) InsufficientFundOccured.Raise();
}

void GameController::OnApplicationPause(bool paused) {
  if (paused) MorStats::PlayerStats::SaveDirtyStats();
}

void GameController::OnApplicationQuit() {
  MorStats::PlayerStats::SaveDirtyStats();
}

void GameController::InitializeGame() {
  SetIsInitialized(true);
  InGameController* inGame = InGameController::Instance();
  // Checked once at boot: a list with nothing loadable leaves the game on its loading screen rather
  // than covering it for good.
  if (inGame == nullptr || !inGame->ValidateLevels()) {
    Engine::Debug::LogError(
        "The game cannot start: there is no level to play. It stays on the loading screen.");
    return;
  }
  LoadMiniGame();
}

void GameController::LoadMiniGame() {
  Engine::Ref<GameController> self(this);
  auto onCovered = [] {
    InGameController* inGame = InGameController::Instance();
    const bool started = inGame != nullptr && inGame->Initialize([] {
      if (CrossfadeBehaviour* fade = CrossfadeBehaviour::Instance()) fade->EndTransition(nullptr);
    });
    // A level that cannot be created must not leave the screen covered.
    if (!started) {
      if (CrossfadeBehaviour* fade = CrossfadeBehaviour::Instance()) fade->EndTransition(nullptr);
    }
  };
  // Subscribed before the fade starts, so even a cover that completes at once finds them in place.
  _gameStarted = InGameController::GameStarted.Subscribe([self] {
    if (self) self->OnGameStarted();
  });
  _gameEnded = InGameController::GameEnded.Subscribe([self](bool success) {
    if (self) self->OnGameEnded(success);
  });

  if (CrossfadeBehaviour* fade = CrossfadeBehaviour::Instance()) {
    fade->BeginTransition(onCovered);
  } else {
    onCovered();
  }
}

void GameController::OnGameStarted() {
  _gameStarted.Disconnect();
  if (ZelkoTQ::ZelTqPlayerProgress* progress = ZelkoTQ::ZelTq::PlayerProgress()) progress->StartProgress();
}

void GameController::OnGameEnded(bool success) {
  _gameEnded.Disconnect();
  if (!PlayerData::FirstLevelCompleted()) {
    ZelkoAnalytics::ZelAnalyticsController::ReportFirstLevelCompleted();
    PlayerData::SetFirstLevelCompleted(true);
  }
  if (ZelkoTQ::ZelTqPlayerProgress* progress = ZelkoTQ::ZelTq::PlayerProgress())
    progress->StopProgress(success ? 1 : 0);
  if (success) {
    const int level = PlayerData::PlayerLevel();
    PlayerData::SetPlayerLevel(level < std::numeric_limits<int>::max() ? level + 1 : level);
  }
  // The result goes to storage now, not with the next periodic save: the reward is already stored.
  PlayerData::SaveProgress();
  if (InGameController* inGame = InGameController::Instance()) inGame->Dispose();
  if (ZelkoNavigation::PanelManager* panels = Nav::Panel()) panels->Close();
  LoadMiniGame();
}

namespace {

// A new game starts without the last game's subscribers to the static events.
const Engine::StaticFacades::Registrar gameControllerRegistrar("GameController", [] {
  GameController::Initialized.Clear();
  GameController::InsufficientFundOccured.Clear();
});

}  // namespace

}  // namespace CpiTemplate::Game::Scripts::Controllers
