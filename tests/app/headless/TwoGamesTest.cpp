#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/headless/HeadlessArguments.h"
#include "app/headless/HeadlessSession.h"
#include "coroutine/CoroutineController.h"
#include "engine/core/Context.h"
#include "engine/log/LogCapture.h"
#include "engine/ui/Screen.h"
#include "game/controllers/InGameController.h"
#include "game/input/InputController.h"
#include "game/levels/LevelBehaviour.h"
#include "game/profile/PlayerData.h"
#include "game/stats/PlayerStats.h"
#include "tq/ZelTqControllerBase.h"

namespace App {
namespace {

using CpiTemplate::Game::Scripts::InputController;
using CpiTemplate::Game::Scripts::Controllers::InGameController;
using CpiTemplate::Game::Scripts::Levels::LevelBehaviour;
using CpiTemplate::Game::Scripts::Models::PlayerData;

HeadlessArguments TwoLevels() {
  HeadlessArguments arguments;
  arguments.levels = 2;
  arguments.player = HeadlessArguments::Player::Bot;
  arguments.playerGiven = true;
  arguments.seed = 7;
  arguments.speed = true;
  return arguments;
}

std::vector<std::string> Play(const HeadlessArguments& arguments) {
  HeadlessSession session(arguments);
  EXPECT_TRUE(session.Booted());
  std::vector<std::string> lines;
  for (const LevelReport& report : session.PlayLevels(*arguments.levels)) lines.push_back(report.ToJson());
  // The game did change the static facades: the next one must not find any of it.
  EXPECT_GT(static_cast<double>(PlayerData::Money()), 0.0);
  EXPECT_TRUE(ZelkoTQ::ZelTqControllerBase::IsInitialized());
  EXPECT_TRUE(InGameController::GameEnded.HasSubscribers());
  EXPECT_TRUE(ZelkoCoroutine::CoroutineController::CoroutineFinished.HasSubscribers());
  EXPECT_FALSE(ZelkoCoroutine::CoroutineController::Coroutines().empty());
  return lines;
}

// What a process that never ran a game reports through the static facades.
void ExpectNothingLeft() {
  EXPECT_EQ(Engine::Context::LiveCount(), 0);
  EXPECT_EQ(PlayerData::PlayerLevel(), 1);
  EXPECT_EQ(static_cast<double>(PlayerData::Money()), 0.0);
  EXPECT_EQ(PlayerData::CurrentLengthLevel(), 1);
  EXPECT_FALSE(PlayerData::MoneyUpdated.HasSubscribers());
  EXPECT_EQ(MorStats::PlayerStats::Stats()->Count(), 0u);
  EXPECT_FALSE(ZelkoTQ::ZelTqControllerBase::IsInitialized());
  EXPECT_FALSE(ZelkoTQ::ZelTqControllerBase::Initialized.HasSubscribers());
  EXPECT_TRUE(ZelkoCoroutine::CoroutineController::Coroutines().empty());
  EXPECT_FALSE(ZelkoCoroutine::CoroutineController::CoroutineFinished.HasSubscribers());
  EXPECT_FALSE(LevelBehaviour::Loaded.HasSubscribers());
  EXPECT_FALSE(LevelBehaviour::Completed.HasSubscribers());
  EXPECT_FALSE(InGameController::GameEnded.HasSubscribers());
  EXPECT_FALSE(InputController::Pressed.HasSubscribers());
  EXPECT_FALSE(InputController::DragEnd.HasSubscribers());
  EXPECT_EQ(Engine::Screen::Width(), Engine::Screen::DefaultWidth);
}

// Two games in one process, one after the other, as the tests and the bot run them, with no reset by
// hand: the second starts from a fresh profile, a closed backend gate, no subscriber of the first and
// the same random sequence, so it plays the same levels the same way. (Two games side by side would
// share the game's static facades; the engine's state is per context, see TwoPlatformsTest.)
TEST(TwoGamesTest, ASecondGameInTheProcessStartsCleanAndReplaysTheFirst) {
  Engine::LogCapture log;
  ExpectNothingLeft();
  const std::vector<std::string> first = Play(TwoLevels());
  ASSERT_EQ(first.size(), 2u);
  ExpectNothingLeft();
  const std::vector<std::string> second = Play(TwoLevels());
  ExpectNothingLeft();
  EXPECT_EQ(second, first);
}

}  // namespace
}  // namespace App
