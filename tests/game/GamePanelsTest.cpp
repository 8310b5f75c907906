/*
 * Exercises the loading, in-game and game-over panels, first one by one and then through a whole
 * session. The tests build a panels world, drive it by opening panels, tapping or stepping frames,
 * and read back the active panel, its texts and the player data. The last test adds the real
 * controllers and two small levels, so that the panel changes come from the controllers and not
 * from the test. Player progress links the steps: a finished level decides whether upgrades are
 * offered at the next opening.
 */
#include "game/GamePanelsTemplate.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Image.h"
#include "game/controllers/CrossfadeBehaviour.h"
#include "game/controllers/GameController.h"
#include "game/controllers/InGameController.h"
#include "game/feedback/ComboTextController.h"
#include "game/levels/LevelBehaviour.h"
#include "game/levels/LevelTemplate.h"
#include "game/punch/PunchBehaviour.h"
#include "game/tutorials/TutorialController.h"
#include "game/ui/ComboTextElement.h"
#include "game/ui/UpgradePanelBehaviour.h"
#include "tests/game/support/PanelsTestSupport.h"
#include "tq/ZelTqController.h"

namespace Game::Scripts::Views::Panels {
namespace {

using PanelsTest::PanelsWorld;
using PanelsTest::PlayerData;

TEST(GamePanelsTest, TheThreePanelsAreDefinedClosedUnderTheirContentTypes) {
  PanelsWorld world;
  // The same string is the key for the lookup and the name of the panel's object, and closed means
  // that this object is inactive.
  for (const char* type : {"LoadingPanel", "InGamePanel", "GameOverPanel"}) {
    SCOPED_TRACE(type);
    ZelkoNavigation::PanelView* view = world.manager->GetPanelView(type);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->gameObject().ActiveSelf());
    EXPECT_EQ(view->gameObject().Name(), type);
  }
  EXPECT_EQ(world.manager->GetPanelView("LoadingPanel"), world.panels.Loading);
  EXPECT_EQ(world.manager->GetPanelView("InGamePanel"), world.panels.InGame);
  EXPECT_EQ(world.manager->GetPanelView("GameOverPanel"), world.panels.GameOver);
}

TEST(GamePanelsTest, TheLoadingPanelShowsUntilTheFirstLevelAndReportsNoSuccess) {
  PanelsWorld world;
  std::vector<bool> closed;
  Engine::Connection connection =
      world.panels.Loading->Closed.Subscribe([&](bool success) { closed.push_back(success); });
  world.manager->Open("LoadingPanel");
  EXPECT_TRUE(world.panels.Loading->gameObject().ActiveSelf());

  // The loading panel is hidden and has reported before any frame is stepped.
  world.manager->ChangePanel("InGamePanel");
  EXPECT_FALSE(world.panels.Loading->gameObject().ActiveSelf());
  // Comparing the whole list also proves that the panel closed just once.
  EXPECT_EQ(closed, std::vector<bool>{false});
  world.Step(3);
  EXPECT_EQ(world.ActivePanel(), "InGamePanel");
}

// Before any level has been finished the upgrade panel stays hidden; afterwards it shows at every
// opening until the first touch of the play area. Touches on its buttons do not count.
TEST(GamePanelsTest, TheUpgradePanelIsOfferedAfterAFinishedLevelUntilTheFirstTouch) {
  PanelsWorld world({.playerLevel = 3});
  InGamePanel& panel = *world.panels.InGame;
  auto* upgrades = panel.UpgradePanel();
  world.manager->Open("InGamePanel");
  EXPECT_EQ(panel.LevelText()->text(), "LEVEL 3");
  EXPECT_FALSE(upgrades->gameObject().ActiveSelf());
  EXPECT_FALSE(panel.IsWaitingForFirstTouch());
  // The panel is closed before the player data changes, so the new level and the upgrade offer are
  // seen at a fresh opening.
  world.manager->Close();

  PlayerData::SetFirstLevelCompleted(true);
  PlayerData::SetPlayerLevel(4);
  // The second round shows that hiding the upgrades by a touch lasts for one opening and that the
  // next one offers them again.
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    world.manager->Open("InGamePanel");
    EXPECT_EQ(panel.LevelText()->text(), "LEVEL 4");
    ASSERT_TRUE(upgrades->gameObject().ActiveSelf());
    // A frame passes before the upgrade buttons are counted and tapped.
    world.Step();
    ASSERT_EQ(upgrades->Buttons().size(), 3u);

    world.TapOn(static_cast<Engine::RectTransform&>(upgrades->Buttons().front()->transform()));
    EXPECT_TRUE(upgrades->gameObject().ActiveSelf()) << "a touch on an upgrade button hid the panel";
    // This tap lands on the play area, so it counts as the first touch and ends the waiting.
    world.finger.Tap({540.0f, 1700.0f});
    world.Step(2);
    EXPECT_FALSE(upgrades->gameObject().ActiveSelf());
    EXPECT_FALSE(panel.IsWaitingForFirstTouch());
    world.manager->Close();
  }
}

TEST(GamePanelsTest, TheInGameComboCountsThePunchesHitsWithTheShippedTexts) {
  PanelsWorld world;
  world.manager->Open("InGamePanel");
  world.Step();
  auto* combo = CpiTemplate::Game::Scripts::Behaviours::UI::ComboTextController::Instance();
  ASSERT_NE(combo, nullptr);
  const auto texts = GamePanelsTemplate::ComboTexts();
  // The hits are raised on the punch's event directly, so the count depends on the combo
  // controller listening and not on a real punch.
  for (int hit = 1; hit <= 12; ++hit)
    CpiTemplate::Game::Scripts::Player::PunchBehaviour::EnemyHit.Raise(nullptr, Engine::Vector3::Zero(),
                                                                       1.0f);
  EXPECT_EQ(combo->CurrentComboCount(), 12);
  // At twelve hits the label shows the count, a line break and the text at index 10 of the shipped
  // list.
  EXPECT_EQ(combo->ComboText()->Label()->ParsedText(), "x12\r\n" + texts[10].Text);
}

// The session loop through the real panels: boot on the loading panel, the in-game panel while the
// level plays, the game-over panel at its end; the claim credits the reward and the next level loads.
TEST(GamePanelsTest, TheSessionLoopRunsThroughThePanels) {
  using CpiTemplate::Game::Scripts::Controllers::GameController;
  using CpiTemplate::Game::Scripts::Controllers::InGameController;
  using CpiTemplate::Game::Scripts::Levels::LevelBehaviour;
  PanelsWorld world;
  Engine::Scene& scene = world.platform.scene();
  // The level templates are registered before the controllers exist. Each builds a root that
  // carries just a LevelBehaviour. The lambda captures the name as a pointer, which stays valid
  // because it points to a string literal.
  for (const char* name : {"A", "B"}) {
    world.platform.runtime().resources().RegisterTemplate(
        CpiTemplate::Game::Scripts::Models::LevelTemplate::PathOf(name),
        [name](Engine::Scene& s, Engine::Transform* parent) -> Engine::GameObject& {
          Engine::GameObject& root = s.CreateGameObject(std::string("Level_") + name, parent);
          root.AddComponent<LevelBehaviour>();
          return root;
        });
  }
  InGameController* inGame = nullptr;
  {
    Engine::Scene::ConstructionScope scope(scene);
    scene.CreateGameObject("TqController").AddComponent<ZelkoGames::ZelTqController>();
    Engine::GameObject& cover = scene.CreateGameObjectWith<Engine::RectTransform>("Crossfade");
    cover.AddComponent<Engine::Image>();
    auto& fade = cover.AddComponent<CpiTemplate::Game::Scripts::Behaviours::CrossfadeBehaviour>();
    fade.CrossfadeIn = 0.2f;
    fade.CrossfadeOut = 0.2f;
    scene.CreateGameObject("Tutorials")
        .AddComponent<CpiTemplate::Game::Scripts::Tutorials::TutorialController>();
    Engine::GameObject& controllers = scene.CreateGameObject("GameControllers");
    inGame = &controllers.AddComponent<InGameController>();
    // The levels are handed over before the GameController is added. Two names are enough for the
    // first level and the one after the claim.
    inGame->SetLevels({"A", "B"});
    controllers.AddComponent<GameController>();
  }
  // No frame has been stepped since the controllers were built, so the loading panel must be
  // active from the start.
  EXPECT_EQ(world.ActivePanel(), "LoadingPanel");
  // The wait is bounded, and the assertion stops the test here instead of letting the later steps
  // run on the wrong panel.
  ASSERT_TRUE(world.platform.StepUntil([&] { return world.ActivePanel() == "InGamePanel"; }, 300,
                                       PanelsWorld::Frame));
  EXPECT_EQ(world.panels.InGame->LevelText()->text(), "LEVEL 1");

  // The level is completed by a direct call, without playing it, and the controllers have to bring
  // up the game-over panel from there.
  inGame->CurrentLevel()->Complete(true, 0.0f);
  ASSERT_TRUE(world.platform.StepUntil([&] { return world.ActivePanel() == "GameOverPanel"; }, 500,
                                       PanelsWorld::Frame));
  GameOverPanel& gameOver = *world.panels.GameOver;
  EXPECT_EQ(gameOver.LevelCompleteMessage()->text(), "LEVEL 1\nCOMPLETED!");
  // The reward can be any amount from 100 to 199, so it is remembered here and compared with the
  // player's money after the claim.
  const int reward = gameOver.ResultEarnedAmount();
  EXPECT_GE(reward, 100);
  EXPECT_LE(reward, 199);
  world.Run(0.6);
  world.TapOn(static_cast<Engine::RectTransform&>(gameOver.ClaimButton()->transform()));
  ASSERT_TRUE(world.platform.StepUntil([&] { return world.ActivePanel() == "InGamePanel"; }, 600,
                                       PanelsWorld::Frame));
  // The balance must equal the reward itself, so a claim that is credited twice would fail here.
  EXPECT_NEAR(world.Money(), reward, 0.01);
  EXPECT_EQ(PlayerData::PlayerLevel(), 2);
  EXPECT_EQ(world.panels.InGame->LevelText()->text(), "LEVEL 2");
  // The test never sets the completed flag itself, so the upgrades appear because the session
  // recorded the finished level.
  EXPECT_TRUE(world.panels.InGame->UpgradePanel()->gameObject().ActiveSelf())
      << "offered after the first level";
}

}  // namespace
}  // namespace Game::Scripts::Views::Panels
