#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "coroutine/CoroutineController.h"
#include "engine/core/Connection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/log/LogCapture.h"
#include "engine/math/Color.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/controllers/CrossfadeBehaviour.h"
#include "game/controllers/GameController.h"
#include "game/controllers/InGameController.h"
#include "game/levels/LevelBehaviour.h"
#include "game/panels/GameOverPanelParams.h"
#include "game/profile/PlayerData.h"
#include "game/tutorials/TutorialController.h"
#include "navigation/PanelManager.h"
#include "navigation/PanelView.h"
#include "tq/ZelTqController.h"
#include "utils/ZelLog.h"

namespace SessionTest {

using Journal = std::vector<std::string>;
using CpiTemplate::Game::Scripts::Behaviours::CrossfadeBehaviour;
using CpiTemplate::Game::Scripts::Controllers::GameController;
using CpiTemplate::Game::Scripts::Controllers::InGameController;
using CpiTemplate::Game::Scripts::Levels::LevelBehaviour;
using CpiTemplate::Game::Scripts::Models::PlayerData;
using Game::Scripts::Views::Panels::GameOverPanelParams;

// A panel that records its openings in the journal ("open LoadingPanel").
class JournalPanel : public ZelkoNavigation::PanelView {
 public:
  using PanelView::Open;
  Journal* journal = nullptr;

  void Open(std::shared_ptr<ZelkoNavigation::PanelParams> params) override {
    if (journal) journal->push_back("open " + params->ContentType());
    PanelView::Open(std::move(params));
  }
};

// Stands in for the game-over panel: keeps the params and, like the real one once the player has
// claimed and the coins have landed, calls OnCompleted once, `callBackAfter` seconds of real time
// after it opened (never, when negative).
class TestGameOverPanel : public JournalPanel {
 public:
  float callBackAfter = 2.0f;
  std::shared_ptr<GameOverPanelParams> received;
  int openings = 0;

  void Open(std::shared_ptr<ZelkoNavigation::PanelParams> params) override {
    received = std::dynamic_pointer_cast<GameOverPanelParams>(params);
    ++openings;
    JournalPanel::Open(std::move(params));
    if (callBackAfter < 0.0f || !received) return;
    std::weak_ptr<GameOverPanelParams> weak = received;
    ZelkoCoroutine::CoroutineController::DoAfterGivenTime(callBackAfter, [weak] {
      if (auto params = weak.lock(); params && params->OnCompleted) params->OnCompleted();
    });
  }
};

// Marks the level object a template built, so a test can tell which template was loaded.
class LevelMarker : public Engine::Behaviour {
 public:
  std::string name;
};

// The session loop's scene with stand-ins for what other parts bring: the backend controller, the
// three panels (the game-over one optional), the cover (fading in over 0.5 s, away over 0.4 s), a
// tutorial controller, and level templates "Levels/Level_<name>" whose root carries a LevelBehaviour.
// The loop's steps are written to `journal` in order.
class SessionWorld {
 public:
  static constexpr float CoverIn = 0.5f;
  static constexpr float CoverOut = 0.4f;
  static constexpr double Frame = 0.05;

  struct Setup {
    std::vector<std::string> levelList{"A", "B"};
    std::vector<std::string> templates{"A", "B"};
    bool gameOverPanel = true;
    int playerLevel = 1;
  };

  explicit SessionWorld(Setup setup);
  SessionWorld() : SessionWorld(Setup{}) {}
  ~SessionWorld();
  SessionWorld(const SessionWorld&) = delete;
  SessionWorld& operator=(const SessionWorld&) = delete;

  void Step(int frames = 1) { platform.Step(frames, Frame); }
  // Frames until `seconds` of real time have passed.
  void Run(double seconds) { Step(static_cast<int>(seconds / Frame + 0.5)); }
  bool RunUntil(const std::function<bool()>& done, double maxSeconds = 30.0) {
    return platform.StepUntil(done, static_cast<int>(maxSeconds / Frame) + 1, Frame);
  }

  // The name of the loaded level's template ("" when none).
  std::string LoadedLevel() const;
  std::string ActivePanel() const {
    return panels && panels->ActiveView ? panels->ActiveView->ContentType : "";
  }
  bool Logged(const std::string& text) const { return log.Contains(text); }
  int Count(const std::string& entry) const;
  int IndexOf(const std::string& entry) const;
  float CoverAlpha() const { return cover->Color().a; }
  bool CoverShown() const { return cover->gameObject().ActiveInHierarchy(); }

  Engine::LogCapture log;
  Engine::HeadlessPlatform platform;
  Journal journal;

  ZelkoNavigation::PanelManager* panels = nullptr;
  TestGameOverPanel* gameOver = nullptr;
  GameController* game = nullptr;
  InGameController* inGame = nullptr;
  CrossfadeBehaviour* fade = nullptr;
  Engine::Image* cover = nullptr;

 private:
  std::vector<Engine::Connection> _connections;
};

}  // namespace SessionTest
