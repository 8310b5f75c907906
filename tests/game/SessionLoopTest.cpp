#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Objects.h"
#include "engine/log/LogCapture.h"
#include "engine/math/Random.h"
#include "engine/storage/Prefs.h"
#include "tests/game/support/SessionTestSupport.h"
#include "tq/ZelTq.h"
#include "tq/ZelTqControllerBase.h"

namespace SessionTest {
namespace {

using Engine::LogType;

// Plays the first level up to the moment the cover has gone: the state every end-of-level test starts from.
void PlayUntilUncovered(SessionWorld& world) {
  ASSERT_TRUE(world.RunUntil([&] { return !world.LoadedLevel().empty() && !world.CoverShown(); }));
}

TEST(SessionLoopTest, BootShowsLoadingWaitsForTheBackendGateThenCoversLoadsAndUncovers) {
  SessionWorld world;
  // Everything of the boot happens while the scene is created.
  EXPECT_EQ(world.ActivePanel(), "LoadingPanel");
  EXPECT_FALSE(world.game->IsInitialized());
  EXPECT_FALSE(world.CoverShown());

  // The gate opens one physics step after the backend controller starts.
  world.Step();
  EXPECT_FALSE(world.game->IsInitialized());
  EXPECT_FALSE(world.Logged("Begin TRANSITION"));
  ASSERT_TRUE(world.RunUntil([&] { return world.game->IsInitialized(); }, 0.2));
  EXPECT_TRUE(world.Logged("Begin TRANSITION"));
  EXPECT_TRUE(world.CoverShown());
  EXPECT_LE(world.CoverAlpha(), 0.1f + 1e-4f);

  // Half-way through the fade in (real time, linear) nothing is loaded yet.
  world.Run(0.25);
  EXPECT_NEAR(world.CoverAlpha(), 0.5f, 0.11f);
  EXPECT_EQ(world.LoadedLevel(), "");

  ASSERT_TRUE(world.RunUntil([&] { return !world.LoadedLevel().empty(); }, 1.0));
  EXPECT_FLOAT_EQ(world.CoverAlpha(), 1.0f);
  EXPECT_EQ(world.LoadedLevel(), "A");
  // The level's progress step is being measured.
  ASSERT_NE(ZelkoTQ::ZelTq::PlayerProgress(), nullptr);
  ASSERT_EQ(ZelkoTQ::ZelTq::PlayerProgress()->NonFinalized().size(), 1u);
  EXPECT_EQ(ZelkoTQ::ZelTq::PlayerProgress()->NonFinalized()[0].stepName, "L001");
  EXPECT_TRUE(world.Logged("End TRANSITION"));
  // The level announces itself before the loop starts the game.
  EXPECT_LT(world.IndexOf("Loaded"), world.IndexOf("Started"));
  EXPECT_LT(world.IndexOf("Started"), world.IndexOf("GameStarted"));

  // The in-game panel follows a physics step after the loading panel closed; the cover goes in 0.4 s.
  world.Step();
  EXPECT_EQ(world.ActivePanel(), "InGamePanel");
  world.Run(0.3);
  EXPECT_TRUE(world.CoverShown());
  world.Run(0.15);
  EXPECT_FALSE(world.CoverShown());
  EXPECT_EQ(world.journal,
            (Journal{"open LoadingPanel", "Loaded", "Started", "GameStarted", "open InGamePanel"}));
}

TEST(SessionLoopTest, AWonLevelShowsTheRewardThenRecordsTheWinAndLoadsTheNextLevel) {
  SessionWorld world;
  PlayUntilUncovered(world);
  world.journal.clear();

  world.inGame->CurrentLevel()->Complete(true, 1.0f);
  world.Run(0.95);
  EXPECT_EQ(world.Count("Completed won"), 0);
  world.Run(0.1);
  EXPECT_EQ(world.Count("Completed won"), 1);
  // Nothing was showing: stopping the tutorial at the end only warns.
  EXPECT_EQ(world.log.Texts(LogType::Warning),
            (std::vector<std::string>{"There is not an active tutorial!"}));

  // One second of game time later the game-over panel opens with the reward.
  world.Run(0.95);
  EXPECT_FALSE(world.Logged("GameoverPanel"));
  world.Run(0.1);
  EXPECT_TRUE(world.Logged("GameoverPanel"));
  world.Step();
  ASSERT_EQ(world.ActivePanel(), "GameOverPanel");
  ASSERT_TRUE(world.gameOver->received);
  EXPECT_TRUE(world.gameOver->received->IsSuccess);
  EXPECT_GE(world.gameOver->received->EarnedCoin, 100);
  EXPECT_LE(world.gameOver->received->EarnedCoin, 199);
  EXPECT_EQ(PlayerData::PlayerLevel(), 1);

  // The panel calls back: the first finished level is reported, the win recorded, the next level loaded.
  world.Run(2.0);
  EXPECT_EQ(world.Count("GameEnded won"), 1);
  EXPECT_TRUE(world.Logged("[ZelAnalyticsController] FirstLevelCompleted"));
  // Offline, the won step waits for the backend beside the game's start.
  const auto& finished = ZelkoTQ::ZelTq::PlayerProgress()->Finalized();
  ASSERT_EQ(finished.size(), 2u);
  EXPECT_EQ(finished[0].Key(), "GameStart1");
  EXPECT_EQ(finished[1].Key(), "L0011");
  EXPECT_TRUE(PlayerData::FirstLevelCompleted());
  EXPECT_EQ(PlayerData::PlayerLevel(), 2);
  EXPECT_EQ(world.ActivePanel(), "");
  EXPECT_EQ(world.LoadedLevel(), "");  // disposed and destroyed; the cover is coming in
  EXPECT_TRUE(world.CoverShown());

  ASSERT_TRUE(world.RunUntil([&] { return !world.LoadedLevel().empty(); }, 1.0));
  EXPECT_EQ(world.LoadedLevel(), "B");
  // With no panel open, the in-game panel opens at once, before the game starts.
  EXPECT_EQ(world.journal, (Journal{"Completed won", "open GameOverPanel", "GameEnded won", "Disposing",
                                    "Loaded", "Started", "open InGamePanel", "GameStarted"}));
}

TEST(SessionLoopTest, ALostLevelIsReplayedAndTheFirstFinishedLevelIsReportedOnlyOnce) {
  SessionWorld world;
  PlayUntilUncovered(world);
  for (int round = 0; round < 2; ++round) {
    world.inGame->CurrentLevel()->Complete(false, 1.0f);
    ASSERT_TRUE(world.RunUntil([&] { return world.Count("GameEnded lost") == round + 1; }));
    EXPECT_FALSE(world.gameOver->received->IsSuccess);
    ASSERT_TRUE(world.RunUntil([&] { return !world.LoadedLevel().empty() && !world.CoverShown(); }));
    EXPECT_EQ(world.LoadedLevel(), "A") << "round " << round;
    EXPECT_EQ(PlayerData::PlayerLevel(), 1);
  }
  int reports = 0;
  for (const std::string& line : world.log.Texts(LogType::Log)) {
    if (line.find("FirstLevelCompleted") != std::string::npos) ++reports;
  }
  EXPECT_EQ(reports, 1);
  // Both losses of level 1 merged into one record; the third try is being measured.
  const auto& finished = ZelkoTQ::ZelTq::PlayerProgress()->Finalized();
  ASSERT_EQ(finished.size(), 2u);
  EXPECT_EQ(finished[1].Key(), "L0010");
  EXPECT_EQ(finished[1].stepCount, 2);
  ASSERT_EQ(ZelkoTQ::ZelTq::PlayerProgress()->NonFinalized().size(), 1u);
  EXPECT_EQ(ZelkoTQ::ZelTq::PlayerProgress()->NonFinalized()[0].stepName, "L001");
  EXPECT_TRUE(PlayerData::FirstLevelCompleted());
}

TEST(SessionLoopTest, AWinAtTheLastLevelNumberKeepsItInsteadOfOverflowing) {
  SessionWorld world({.playerLevel = 2147483647});
  PlayUntilUncovered(world);
  EXPECT_EQ(world.LoadedLevel(), "A");
  world.inGame->CurrentLevel()->Complete(true, 1.0f);
  ASSERT_TRUE(world.RunUntil([&] { return world.Count("GameEnded won") == 1; }));
  EXPECT_EQ(PlayerData::PlayerLevel(), 2147483647);
}

TEST(SessionLoopTest, TheRewardIsAlwaysBetween100And199Coins) {
  for (int seed : {1, 2, 3, 4, 5, 6, 7, 8}) {
    Engine::Random::InitState(seed);
    SessionWorld world;
    PlayUntilUncovered(world);
    world.inGame->CurrentLevel()->Complete(seed % 2 == 0, 1.0f);
    ASSERT_TRUE(world.RunUntil([&] { return world.gameOver->received != nullptr; }));
    EXPECT_GE(world.gameOver->received->EarnedCoin, 100) << seed;
    EXPECT_LE(world.gameOver->received->EarnedCoin, 199) << seed;
  }
}

TEST(SessionLoopTest, TheLevelNameComesFromThePlayerLevelAndWrapsAroundTheList) {
  SessionWorld world({.levelList = {"n0", "n1", "n2", "n3", "n4"}, .templates = {}});
  struct Case {
    int playerLevel;
    std::string path;
  };
  const Case cases[] = {{1, "Levels/Level_n0"},  {5, "Levels/Level_n4"}, {6, "Levels/Level_n0"},
                        {7, "Levels/Level_n1"},  {0, "Levels/Level_n4"}, {-1, "Levels/Level_n3"},
                        {-10, "Levels/Level_n4"}};
  for (const Case& c : cases) EXPECT_EQ(world.inGame->GetLevelToLoad(c.playerLevel), c.path) << c.playerLevel;
  world.inGame->SetLevels({});
  EXPECT_EQ(world.inGame->GetLevelToLoad(1), "");
}

TEST(SessionLoopTest, ThePlayerLevelPicksTheTemplateAtBoot) {
  SessionWorld world({.levelList = {"A", "B"}, .templates = {"A", "B"}, .playerLevel = 4});
  PlayUntilUncovered(world);
  EXPECT_EQ(world.LoadedLevel(), "B");
}

TEST(SessionLoopTest, AMissingTemplateIsSkippedWithAnErrorAndTheOthersPlay) {
  SessionWorld world({.levelList = {"Missing", "A"}, .templates = {"A"}});
  PlayUntilUncovered(world);
  EXPECT_EQ(world.LoadedLevel(), "A");
  EXPECT_EQ(world.inGame->Levels(), (std::vector<std::string>{"A"}));
  EXPECT_TRUE(
      world.log.Contains("Level template Levels/Level_Missing cannot be found; the level is skipped."));
}

TEST(SessionLoopTest, WithNoLoadableLevelTheGameStaysOnTheLoadingScreenWithAClearError) {
  const std::vector<std::vector<std::string>> lists = {{}, {"Missing", "Gone"}};
  for (const auto& list : lists) {
    SessionWorld world({.levelList = list, .templates = {"A"}});
    world.Run(5.0);
    EXPECT_TRUE(world.game->IsInitialized());
    EXPECT_EQ(world.ActivePanel(), "LoadingPanel");
    EXPECT_FALSE(world.Logged("Begin TRANSITION"));
    EXPECT_FALSE(world.CoverShown());
    EXPECT_EQ(world.LoadedLevel(), "");
    EXPECT_TRUE(world.log.Contains(
        "The game cannot start: there is no level to play. It stays on the loading screen."));
  }
}

TEST(SessionLoopTest, WithoutAGameOverPanelTheLoopStopsAfterTheLevelsEnd) {
  SessionWorld world({.gameOverPanel = false});
  PlayUntilUncovered(world);
  world.inGame->CurrentLevel()->Complete(true, 1.0f);
  world.Run(10.0);
  EXPECT_EQ(world.Count("Completed won"), 1);
  EXPECT_TRUE(world.Logged("GameoverPanel"));
  EXPECT_TRUE(world.Logged("No game-over panel is defined: the level loop stops after this level."));
  EXPECT_EQ(world.Count("GameEnded won"), 0);
  EXPECT_EQ(world.LoadedLevel(), "A");
  EXPECT_EQ(PlayerData::PlayerLevel(), 1);
}

TEST(SessionLoopTest, OnlyTheFirstCompletionOfALevelEndsIt) {
  SessionWorld world;
  world.gameOver->callBackAfter = -1.0f;
  PlayUntilUncovered(world);
  // A loss and a win close together: the level keeps the first and never announces the second.
  world.inGame->CurrentLevel()->Complete(false, 1.0f);
  world.Step();
  world.inGame->CurrentLevel()->Complete(true, 1.0f);
  world.Run(4.0);
  EXPECT_EQ(world.Count("Completed lost"), 1);
  EXPECT_EQ(world.Count("Completed won"), 0);
  EXPECT_EQ(world.gameOver->openings, 1);
  EXPECT_FALSE(world.gameOver->received->IsSuccess);
  EXPECT_TRUE(world.log.Texts(LogType::Error).empty());
}

// The controllers' handlers on the loop's events go with the controllers, whenever they are destroyed.
TEST(SessionLoopTest, DestroyedControllersLeaveNoHandlerOnTheLoopsEvents) {
  struct Case {
    const char* name;
    bool playUntilUncovered;  // else: destroyed while the cover comes in, before the level started
    size_t startedHeld, endedHeld, completedHeld;
  };
  for (const Case& c : {Case{"WhileCovering", false, 1, 1, 0}, Case{"DuringTheLevel", true, 0, 1, 1}}) {
    SCOPED_TRACE(c.name);
    SessionWorld world;
    if (c.playUntilUncovered) {
      PlayUntilUncovered(world);
    } else {
      ASSERT_TRUE(world.RunUntil([&] { return world.game->IsInitialized(); }));
    }
    const size_t started = InGameController::GameStarted.SubscriberCount();
    const size_t ended = InGameController::GameEnded.SubscriberCount();
    const size_t completed = LevelBehaviour::Completed.SubscriberCount();
    Engine::Destroy(world.game->gameObject());
    world.Step();
    EXPECT_EQ(InGameController::GameStarted.SubscriberCount(), started - c.startedHeld);
    EXPECT_EQ(InGameController::GameEnded.SubscriberCount(), ended - c.endedHeld);
    EXPECT_EQ(LevelBehaviour::Completed.SubscriberCount(), completed - c.completedHeld);
  }
}

TEST(SessionLoopTest, PausingSavesTheStatsResumingDoesNot) {
  SessionWorld world;
  world.Step();
  PlayerData::SetPlayerLevel(7);
  world.platform.Pause(false);
  EXPECT_EQ(Engine::Prefs::GetInt("PlayerLevel", 0), 1);
  world.platform.Pause(true);
  EXPECT_EQ(Engine::Prefs::GetInt("PlayerLevel", 0), 7);
}

TEST(SessionLoopTest, DoAfterInitializedRunsAtOnceWhenReadyElseOnceWhenItBecomesTrue) {
  SessionWorld world;
  int early = 0, late = 0, raises = 0;
  Engine::Connection counting = GameController::Initialized.Subscribe([&](bool) { ++raises; });
  world.game->DoAfterInitialized([&] { ++early; });
  world.game->SetIsInitialized(false);  // the current value: nothing is raised
  EXPECT_EQ(raises, 0);
  EXPECT_EQ(early, 0);
  ASSERT_TRUE(world.RunUntil([&] { return world.game->IsInitialized(); }, 1.0));
  EXPECT_EQ(early, 1);
  EXPECT_EQ(raises, 1);
  world.game->DoAfterInitialized([&] { ++late; });
  EXPECT_EQ(late, 1);
  world.game->SetIsInitialized(true);
  EXPECT_EQ(raises, 1);
  EXPECT_EQ(early, 1);
}

}  // namespace
}  // namespace SessionTest
