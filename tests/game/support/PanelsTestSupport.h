/*
 * Builds the game's panels in a headless engine so that a test can tap on them, advance frames and
 * read the active panel, the money and the log. PanelsWorld sets up the profile first, then the
 * scene objects from the event system down to the panel root, and has the template fill the panels
 * in last. If asked, it also plugs in a FakeLeagueTable, which writes its calls into the world's
 * journal so that a test can check their order.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/log/LogCapture.h"
#include "engine/math/Vector2.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/headless/HeadlessPointer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/GamePanelsTemplate.h"
#include "game/input/InputController.h"
#include "game/profile/PlayerData.h"
#include "game/punch/PlayerBuilder.h"
#include "game/stats/PlayerStats.h"
#include "game/ui/EconomyProfile.h"
#include "navigation/PanelManager.h"
#include "utils/ZelLog.h"

namespace PanelsTest {

using CpiTemplate::Game::Scripts::Models::PlayerData;
using Game::Scripts::Views::Panels::GamePanelsTemplate;

// Stands in for the league table: journals its calls; the climb takes `climbSeconds` of scaled time.
class FakeLeagueTable : public Engine::Behaviour {
 public:
  // Not owned; while it is null, calls are simply not recorded.
  std::vector<std::string>* journal = nullptr;
  bool hasLeagues = true;
  float climbSeconds = 1.0f;

  void Initialize() { Note("Initialize"); }
  void UpdateLeaderboard() { Note("UpdateLeaderboard"); }
  // Returns at once. The journal gets "PlayUpdateAnimation" now and "climbed" after the delay,
  // just before done is called.
  void PlayUpdateAnimation(std::function<void()> done) {
    Note("PlayUpdateAnimation");
    // The table may be destroyed before the delay ends, so the callback holds a checked reference
    // instead of a bare this; in that case done is not called either.
    Engine::Ref<FakeLeagueTable> self(this);
    Engine::Tweens::DelayedCall(climbSeconds, [self, done] {
      if (!self) return;
      self->Note("climbed");
      // Calling an empty std::function would throw.
      if (done) done();
    });
  }
  void Reset() { Note("Reset"); }
  bool HasLeagues() const { return hasLeagues; }

 private:
  void Note(const std::string& what) {
    if (journal) journal->push_back(what);
  }
};

// The game's panels as the scene builds them, on a headless engine with a canvas, an event system and
// the game's input catcher under them, and a fresh profile. Frames are 1/100 s.
class PanelsWorld {
 public:
  static constexpr double Frame = 0.01;

  struct Setup {
    bool leagueTable = false;
    // Has an effect only together with leagueTable.
    bool tableHasLeagues = true;
    int playerLevel = 1;
  };

  explicit PanelsWorld(Setup setup) : platform(Options()), finger(platform) {
    // The profile must be initialized before the level is written to it, and both precede the
    // panels, which may read it while being built.
    MorStats::PlayerStats::Initialize(PlayerData::Stats());
    PlayerData::SetPlayerLevel(setup.playerLevel);

    Engine::Scene& scene = platform.scene();
    // Stays open until the constructor returns, so it spans all objects made here, panels
    // included.
    Engine::Scene::ConstructionScope scope(scene);
    scene.CreateGameObject("EventSystem").AddComponent<Engine::EventSystem>();
    Engine::GameObject& canvas = scene.CreateGameObjectWith<Engine::RectTransform>("Canvas");
    canvas.AddComponent<Engine::Canvas>();
    CpiTemplate::Game::Scripts::Player::PlayerBuilder::BuildInput(scene, canvas.transform());
    Engine::GameObject& panelRoot =
        scene.CreateGameObjectWith<Engine::RectTransform>("Panels", &canvas.transform());
    // The cast holds because the object was created with a RectTransform. Anchors from 0 to 1 with
    // no size delta stretch it over the whole canvas.
    auto& rect = static_cast<Engine::RectTransform&>(panelRoot.transform());
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    manager = &panelRoot.AddComponent<ZelkoNavigation::PanelManager>();
    if (setup.leagueTable) {
      // The lambda refers to the setup parameter, so it may run only during this constructor.
      panels = GamePanelsTemplate::Build(
          scene, *manager, [&](Engine::Scene& s, Engine::Transform* parent) -> FakeLeagueTable& {
            auto& go = s.CreateGameObjectWith<Engine::RectTransform>("Table", parent);
            table = &go.AddComponent<FakeLeagueTable>();
            // Set before the table is handed back, so the template's own calls on it are journaled
            // too.
            table->journal = &journal;
            table->hasLeagues = setup.tableHasLeagues;
            return *table;
          });
    } else {
      panels = GamePanelsTemplate::Build(scene, *manager);
    }
  }
  PanelsWorld() : PanelsWorld(Setup{}) {}
  ~PanelsWorld() {
    // Members are destroyed only after this body, so the journal and the log still exist while the
    // engine quits.
    platform.Quit();
    ZelkoLog::ZelLog::IsDebugModeOn = false;
  }
  // A copy would leave the table writing into the journal of the first world.
  PanelsWorld(const PanelsWorld&) = delete;
  PanelsWorld& operator=(const PanelsWorld&) = delete;

  // The shipped assets (the upgrade buttons read them).
  static Engine::HeadlessPlatform::Options Options() {
    Engine::HeadlessPlatform::Options options;
    options.assetsDirectory = BRAKKOR_ASSETS_DIR;
    return options;
  }

  void Step(int frames = 1) { platform.Step(frames, Frame); }
  // Frames until `seconds` more have passed.
  void Run(double seconds) { Step(static_cast<int>(std::lround(seconds / Frame))); }
  std::string ActivePanel() const {
    // Gives an empty string while no panel is active.
    return manager->ActiveView ? manager->ActiveView->ContentType : std::string();
  }
  // A tap in the middle of a UI element, in its own frames.
  void TapOn(const Engine::RectTransform& rect) {
    // Corners 0 and 2 are diagonal, so their average is the centre: (10, 10) and (30, 50) give
    // (20, 30). The result is used directly as a pointer position.
    auto corners = rect.GetWorldCorners();
    Engine::Vector2 centre{(corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f};
    finger.Down(centre);
    // Press and release each get a frame, so the press is handled before the release arrives.
    Step();
    finger.Up(centre);
    Step();
  }
  double Money() const { return static_cast<double>(PlayerData::Money()); }

  // Declared before the platform, so it is constructed first and destroyed last.
  Engine::LogCapture log;
  Engine::HeadlessPlatform platform;
  Engine::HeadlessPointer finger;
  std::vector<std::string> journal;
  ZelkoNavigation::PanelManager* manager = nullptr;
  GamePanelsTemplate::Panels panels;
  // Stays null unless the setup asked for a league table; the scene owns the object.
  FakeLeagueTable* table = nullptr;
};

}  // namespace PanelsTest
