#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/autoplay/AutoPlayer.h"
#include "app/autoplay/PersonLimits.h"
#include "app/boot/GameBoot.h"
#include "app/headless/HeadlessArguments.h"
#include "app/headless/HeadlessSession.h"
#include "app/headless/LevelRecorder.h"
#include "engine/core/Connection.h"
#include "engine/core/Objects.h"
#include "engine/log/LogCapture.h"
#include "engine/time/Time.h"
#include "game/enemies/EnemyBehaviour.h"
#include "game/enemies/EnemySpawnController.h"
#include "game/input/InputController.h"
#include "game/player/PlayerState.h"
#include "game/punch/PlayerController.h"

namespace App {
namespace {

using CpiTemplate::Game::Scripts::InputController;
using CpiTemplate::Game::Scripts::Enemies::EnemyBehaviour;
using CpiTemplate::Game::Scripts::Enemies::EnemySpawnController;
using CpiTemplate::Game::Scripts::Models::PlayerState;
using CpiTemplate::Game::Scripts::Player::PlayerController;

constexpr double PersonFrame = 1.0 / 60.0;

// Two levels made for the model: a trivial one (lone enemies a wave apart, five health) and one no
// person can hold (three rings of eight enemies from every side at once, one health).
constexpr const char* TestLevels = R"({
  "WavePatterns": { "Ring8": { "SpawnIndexes": [0, 4, 8, 12, 16, 20, 24, 28], "DelayAfterwards": 0 } },
  "LevelData": [
    { "Name": "Trivial", "Difficulty": 0, "PlatformType": 0, "PlayerHealth": 5,
      "Waves": [{ "SpawnIndexes": [0], "DelayAfterwards": 5 }, { "SpawnIndexes": [12], "DelayAfterwards": 5 },
                { "SpawnIndexes": [22], "DelayAfterwards": 5 }] },
    { "Name": "Siege", "Difficulty": 5, "PlatformType": 0, "PlayerHealth": 1,
      "Waves": ["Ring8", "Ring8", "Ring8"] }
  ]
})";
constexpr int TrivialLevel = 1;
constexpr int SiegeLevel = 2;

// The game's assets with the test's levels in place of the shipped ones, for as long as it lives.
class TestAssets {
 public:
  TestAssets() {
    const std::filesystem::path shipped = GameBoot::AssetsDirectory();
    char pattern[] = "/tmp/brakkor-person-XXXXXX";
    _dir = mkdtemp(pattern) ? pattern : "";
    for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
      if (entry.path().filename() != "levels.json")
        std::filesystem::create_symlink(entry.path(), _dir / entry.path().filename());
    }
    std::ofstream(_dir / "levels.json") << TestLevels;
    setenv("BRAKKOR_ASSETS_DIR", _dir.c_str(), 1);
  }
  ~TestAssets() {
    unsetenv("BRAKKOR_ASSETS_DIR");
    std::error_code ignored;
    std::filesystem::remove_all(_dir, ignored);
  }

 private:
  std::filesystem::path _dir;
};

// One level played by the person model frame by frame, as the runner plays it, watched from outside:
// when each enemy first came over the edge, each press on the play area, and the charge at each release
// of a charging arm.
class PersonRun {
 public:
  PersonRun(int level, uint32_t seed, const PersonLimits& limits = {})
      : session(Arguments(level, seed)), person(AutoPlayer::Kind::Person, session.panels(), 0, seed, limits) {
    connections.push_back(InputController::Pressed.Subscribe([this](bool down) {
      if (down && wavesStarted) presses.push_back(Now());
    }));
    connections.push_back(InputController::PointerUp.Subscribe([this] {
      const PlayerController* player = Engine::FindObjectOfType<PlayerController>();
      if (player == nullptr) return;
      const PlayerState state = player->CurrentState();
      if (state == PlayerState::ChargingUp || state == PlayerState::SelectingCurve) {
        releaseCharges.push_back(player->TipPosition().z / PlayerController::MaxLength());
      }
    }));
    connections.push_back(PlayerController::StateChanged.Subscribe([this](PlayerState state) {
      const PlayerController* player = Engine::FindObjectOfType<PlayerController>();
      if (state == PlayerState::ThrowingPunch && player != nullptr) {
        throwCharges.push_back(player->TipPosition().z / PlayerController::MaxLength());
      }
    }));
  }

  static HeadlessArguments Arguments(int level, uint32_t seed) {
    HeadlessArguments arguments;
    arguments.level = level;
    arguments.player = HeadlessArguments::Player::Person;
    arguments.playerGiven = true;
    arguments.seed = seed;
    arguments.speed = true;
    return arguments;
  }

  double Now() const { return Engine::Time::UnscaledTime(); }

  LevelReport Play() {
    for (int frame = 0; frame < 36000 && !recorder.Completed(); ++frame) {
      const auto* spawner = Engine::FindObjectOfType<EnemySpawnController>();
      wavesStarted = spawner != nullptr && spawner->WavesStarted();
      person.Tick();
      session.platform().Step(1, PersonFrame);
      recorder.Poll();
      for (EnemyBehaviour* enemy : Engine::FindObjectsOfType<EnemyBehaviour>()) {
        if (enemy->IsTargetable()) targetableSince.try_emplace(enemy->InstanceId(), Now());
      }
    }
    return recorder.Report(0, "");
  }

  Engine::LogCapture log;
  HeadlessSession session;
  AutoPlayer person;
  LevelRecorder recorder;
  std::vector<Engine::Connection> connections;
  bool wavesStarted = false;
  std::vector<double> presses;
  std::vector<float> releaseCharges;
  std::vector<float> throwCharges;
  std::map<uint64_t, double> targetableSince;
};

int Wins(int level, const std::vector<uint32_t>& seeds) {
  int wins = 0;
  for (uint32_t seed : seeds) {
    PersonRun run(level, seed);
    const LevelReport report = run.Play();
    EXPECT_NE(report.result, LevelReport::Result::Unfinished) << "level " << level << " seed " << seed;
    if (report.result == LevelReport::Result::Won) ++wins;
  }
  return wins;
}

class PersonPlayerTest : public testing::Test {
 protected:
  TestAssets assets;
};

TEST_F(PersonPlayerTest, WinsTheTrivialLevelAndLosesTheSiege) {
  const std::vector<uint32_t> seeds = {1, 2, 3, 4, 5, 6};
  EXPECT_GE(Wins(TrivialLevel, seeds), 5);
  EXPECT_LE(Wins(SiegeLevel, seeds), 1);
}

TEST_F(PersonPlayerTest, NeverPressesBeforeItsReactionTimeAndReleasesOnlyFromHalfCharge) {
  // Pressing at any distance, the person presses as soon as it has noticed an enemy: only the reaction
  // time holds it back.
  PersonLimits eager;
  eager.engageMarginUnits = 100.0;
  PersonLimits slow = eager;
  slow.reactionMeanSeconds = 1.2;
  slow.reactionSdSeconds = 0.0;
  slow.reactionMinSeconds = 1.2;
  // So slow the enemy is already within the arm's reach when the person presses: it lets go as soon as
  // the charge allows.
  PersonLimits late = slow;
  late.reactionMeanSeconds = late.reactionMinSeconds = 3.2;
  struct Case {
    const char* name;
    PersonLimits limits;
  };
  for (const Case& c : {Case{"default", eager}, Case{"slow", slow}, Case{"late", late}}) {
    for (uint32_t seed : {1u, 2u, 3u}) {
      PersonRun run(TrivialLevel, seed, c.limits);
      run.Play();
      // The trivial level sends its enemies one at a time: each press answers the one enemy there is,
      // which must have been over the edge for a reaction time at least.
      ASSERT_FALSE(run.presses.empty()) << c.name << " seed " << seed;
      for (double press : run.presses) {
        bool noticed = false;
        for (const auto& [id, since] : run.targetableSince) {
          noticed = noticed || press - since >= c.limits.reactionMinSeconds - 1e-9;
        }
        EXPECT_TRUE(noticed) << c.name << " seed " << seed << ": a press at " << press
                             << " s before any enemy had been in view for " << c.limits.reactionMinSeconds
                             << " s";
      }
      ASSERT_FALSE(run.releaseCharges.empty()) << c.name << " seed " << seed;
      for (float charge : run.releaseCharges) {
        EXPECT_GE(charge, PlayerController::ThrowChargeThreshold) << c.name << " seed " << seed;
      }
      for (float charge : run.throwCharges) {
        EXPECT_GE(charge, PlayerController::ThrowChargeThreshold) << c.name << " seed " << seed;
      }
    }
  }
}

TEST_F(PersonPlayerTest, ASeedReplaysTheRunAndAnotherSeedPlaysAnother) {
  auto play = [](uint32_t seed) {
    PersonRun run(TrivialLevel, seed);
    const LevelReport report = run.Play();
    return report.ToJson() + " presses " + testing::PrintToString(run.presses);
  };
  const std::string first = play(4);
  EXPECT_EQ(first, play(4));
  EXPECT_NE(first, play(5));
}

}  // namespace
}  // namespace App
