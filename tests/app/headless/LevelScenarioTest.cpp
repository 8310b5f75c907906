/*
 * Plays single levels without a window and checks how they end, when things happen and what the
 * report says. Play runs a level through the session and returns only its report, which is enough
 * for outcome, JSON and seed checks. ScenarioRun drives the same kind of session one frame at a
 * time, mixing event handlers that stamp the clock with a look at the scene after each step, so a
 * test can compare the moments afterwards. Its tests must call PlayToCompletion before reading any
 * of the recorded times.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/autoplay/AutoPlayer.h"
#include "app/headless/HeadlessArguments.h"
#include "app/headless/HeadlessSession.h"
#include "app/headless/LevelRecorder.h"
#include "engine/core/Connection.h"
#include "engine/core/Objects.h"
#include "engine/log/LogCapture.h"
#include "engine/physics/Collider.h"
#include "game/enemies/EnemyBehaviour.h"
#include "game/enemies/EnemySpawnController.h"
#include "game/levels/LevelBehaviour.h"
#include "game/player/PlayerHealth.h"
#include "game/profile/PlayerData.h"
#include "game/tutorials/TutorialController.h"

namespace App {
namespace {

using CpiTemplate::Game::Scripts::Enemies::EnemyBehaviour;
using CpiTemplate::Game::Scripts::Enemies::EnemySpawnController;
using CpiTemplate::Game::Scripts::Levels::LevelBehaviour;
using CpiTemplate::Game::Scripts::Models::PlayerData;
using CpiTemplate::Game::Scripts::Player::PlayerHealth;
using CpiTemplate::Game::Scripts::Tutorials::TutorialController;

constexpr double Frame = 1.0 / 60.0;
// Moments are only seen at frame steps, so a measured interval may be off by one frame: a
// one-second delay may read as about 1.017. The extra 1e-6 absorbs rounding in the summed clock.
constexpr double Tolerance = Frame + 1e-6;

// Shared by Play and ScenarioRun, so both kinds of test run a level under the same settings.
HeadlessArguments Arguments(int level, HeadlessArguments::Player player, uint32_t seed) {
  HeadlessArguments arguments;
  arguments.level = level;
  arguments.player = player;
  arguments.playerGiven = true;
  arguments.seed = seed;
  arguments.speed = true;
  return arguments;
}

// The session lives only for this call, so each report comes from a session of its own. EXPECT is
// used because ASSERT cannot leave a function that returns a value; a failed boot is recorded and
// the level is still attempted.
LevelReport Play(int level, HeadlessArguments::Player player, uint32_t seed) {
  HeadlessSession session(Arguments(level, player, seed));
  EXPECT_TRUE(session.Booted());
  return session.PlayLevel();
}

// One level played frame by frame like the runner does, with the life of every enemy and of the level
// written down in real time: when each enemy appeared, climbed, was first hit and died, its distance
// from the centre every frame, and the hints that showed.
class ScenarioRun {
 public:
  struct EnemyLife {
    // -1 means not happened yet. Watch relies on the sign to write seen and hit only once.
    double seen = -1, climbed = -1, hit = -1, died = -1;
    bool fell = false;
    bool paid = false;
    std::vector<std::pair<double, float>> walk;  // (time, distance) while walking un-hit
  };

  // The handlers capture this, so the run has to stay at one address while they are connected.
  // They are attached after the session has booted but before the first step, early enough for the
  // journal to catch Loaded.
  ScenarioRun(int level, AutoPlayer::Kind kind, uint32_t seed)
      : session(Arguments(
            level,
            kind == AutoPlayer::Kind::Bot ? HeadlessArguments::Player::Bot : HeadlessArguments::Player::Idle,
            seed)),
        bot(kind) {
    connections.push_back(LevelBehaviour::Loaded.Subscribe([this] { Note("Loaded"); }));
    connections.push_back(LevelBehaviour::Started.Subscribe([this] { Note("Started"); }));
    connections.push_back(LevelBehaviour::Completed.Subscribe([this](bool won) {
      Note(won ? "Completed won" : "Completed lost");
      completedAt = Now();
    }));
    connections.push_back(PlayerHealth::PlayerDied.Subscribe([this] { playerDiedAt = Now(); }));
    connections.push_back(
        EnemyBehaviour::Climbed.Subscribe([this](EnemyBehaviour* e) { Life(e).climbed = Now(); }));
    connections.push_back(EnemyBehaviour::Died.Subscribe([this](EnemyBehaviour* e) {
      EnemyLife& life = Life(e);
      life.died = Now();
      life.fell = e->IsFalling();
      lastDeath = Now();
      moneyBeforeDeath = static_cast<double>(PlayerData::Money());
      dying = e;
    }));
    // Credits the money to the latest death, then forgets that enemy, so a second update cannot be
    // credited to it again.
    connections.push_back(PlayerData::MoneyUpdated.Subscribe([this] {
      if (dying) Life(dying).paid = true;
      dying = nullptr;
    }));
  }

  // The hints' texts in the order they showed.
  std::vector<std::string> ShownHints() const {
    std::vector<std::string> shown;
    for (const std::string& hint : hints)
      if (!hint.empty()) shown.push_back(hint);
    return shown;
  }

  // The cast gives platform() a non-const session; only the clock is read through it.
  double Now() const { return const_cast<HeadlessSession&>(session).platform().Now(); }
  void Note(const std::string& what) { journal.push_back(what); }
  // Creates the entry on first mention, from a handler or from Watch. Keying by id instead of
  // pointer keeps the record usable after the enemy is gone.
  EnemyLife& Life(EnemyBehaviour* enemy) { return lives[enemy->InstanceId()]; }

  // Plays to the level's completion (false if it does not come within ten minutes).
  bool PlayToCompletion() {
    // 36000 frames at 1/60 s make 600 s. The bot acts before the step, and the recorder polls
    // after it, so completion ends the loop in the frame it is noticed, with Watch still run for
    // that frame.
    for (int frame = 0; frame < 36000 && !recorder.Completed(); ++frame) {
      bot.Tick();
      session.platform().Step(1, Frame);
      recorder.Poll();
      Watch();
    }
    return recorder.Completed();
  }

  void Watch() {
    // A death not paid for by the end of its frame stays unpaid; income in a later frame must not
    // be credited to it.
    dying = nullptr;
    if (auto* tutorials = Engine::FindObjectOfType<TutorialController>()) {
      auto* hint = tutorials->ActiveTutorial();
      const std::string text = hint && hint->Text ? hint->Text->text() : "";
      // Only changes are stored, so a hint standing for many frames gives one entry, and its
      // disappearance gives an empty one.
      if (text != lastHint) {
        hints.push_back(text);
        lastHint = text;
      }
    }
    for (EnemyBehaviour* enemy : Engine::FindObjectsOfType<EnemyBehaviour>()) {
      EnemyLife& life = Life(enemy);
      if (life.seen < 0) life.seen = Now();
      const Engine::Collider* body = enemy->GetCollider();
      // A disabled collider counts as a hit even without the flag. Whichever shows first fixes the
      // time and ends the walk samples.
      if (life.hit < 0 && (enemy->IsHit() || (body && !body->Enabled()))) life.hit = Now();
      const Engine::Vector3 p = enemy->transform().Position();
      // Walking: past the climb (3 s), the turn and the step up (0.25 s), not yet hit.
      if (life.hit < 0 && Now() - life.seen > 3.3 && p.y > -0.01f) {
        // Height is left out, so the distance is measured along the ground. The 3.3 s threshold
        // leaves 0.05 s beyond the climb and step up.
        life.walk.emplace_back(Now(), Engine::Vector2(p.x, p.z).Magnitude());
      }
    }
  }

  // Members are built in this order: the log has to exist before the session boots, to capture
  // what booting writes.
  Engine::LogCapture log;
  HeadlessSession session;
  AutoPlayer bot;
  LevelRecorder recorder;
  std::vector<Engine::Connection> connections;
  std::vector<std::string> journal;
  std::vector<std::string> hints;
  std::string lastHint;
  std::map<uint64_t, EnemyLife> lives;
  // Set only between a death and its payment or the next Watch, so the pointer is not carried into
  // another frame.
  EnemyBehaviour* dying = nullptr;
  double completedAt = -1, playerDiedAt = -1, lastDeath = -1, moneyBeforeDeath = 0;
};

TEST(LevelScenarioTest, TheBotKillsEveryEnemyAndTheLevelIsWonOneSecondAfterTheLastDeath) {
  ScenarioRun run(1, AutoPlayer::Kind::Bot, 1);
  ASSERT_TRUE(run.PlayToCompletion());
  const LevelReport report = run.recorder.Report(1, "Levels/Level_Meadow");
  EXPECT_EQ(report.result, LevelReport::Result::Won);
  EXPECT_EQ(run.journal, (std::vector<std::string>{"Loaded", "Started", "Completed won"}));
  EXPECT_EQ(run.playerDiedAt, -1);

  // Tap to start, then drag to aim; the drag hint goes with the bot's first drag.
  const std::vector<std::string> shown = run.ShownHints();
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown[0], "Tap To Start");
  EXPECT_EQ(shown[1], "Drag To Aim");
  EXPECT_EQ(run.lastHint, "");

  // Completion comes one second of real time after the last enemy died.
  EXPECT_NEAR(run.completedAt - run.lastDeath, 1.0, Tolerance);

  auto* spawner = Engine::FindObjectOfType<EnemySpawnController>();
  ASSERT_NE(spawner, nullptr);
  EXPECT_EQ(report.enemiesSpawned, spawner->SpawnedCount());
  EXPECT_EQ(report.enemiesSpawned, static_cast<int>(run.lives.size()));
  // Each spawned enemy must end in exactly one of the two counts; one counted twice or missed
  // breaks the sum.
  EXPECT_EQ(report.enemiesKilled + report.enemiesReachedPlayer, report.enemiesSpawned);
  EXPECT_GT(report.enemiesKilled, 0);
  EXPECT_EQ(report.coinsEarned, report.enemiesKilled * 6 * PlayerData::CurrentIncomeLevel());

  int checkedDeaths = 0, checkedWalks = 0;
  for (const auto& [id, life] : run.lives) {
    // Climbed two seconds (real time) into the three-second climb.
    EXPECT_NEAR(life.climbed - life.seen, 2.0, Tolerance) << id;
    ASSERT_GE(life.died, 0.0) << id;
    // Enemies that brought no money or were falling are left out, as the delay after a hit is not
    // expected of them.
    if (life.paid && !life.fell) {
      // A defeated enemy dies 1.5 to 2.5 s after the hit.
      EXPECT_GE(life.died - life.hit, 1.5 - Tolerance) << id;
      EXPECT_LE(life.died - life.hit, 2.5 + Tolerance) << id;
      ++checkedDeaths;
    }
    // Speed is taken from the end points alone, so a very short walk would magnify small errors.
    // Going from 8.0 to 5.0 units in 3 s gives 1.0.
    if (life.walk.size() >= 10) {
      const auto& [t0, d0] = life.walk.front();
      const auto& [t1, d1] = life.walk.back();
      EXPECT_NEAR((d0 - d1) / (t1 - t0), 1.0, 0.03) << id;  // one unit per second toward the centre
      ++checkedWalks;
    }
  }
  // Without these two checks the loop could pass having filtered out every enemy.
  EXPECT_GT(checkedDeaths, 0);
  EXPECT_GT(checkedWalks, 0);
}

TEST(LevelScenarioTest, AnIdlePlayerLosesOneSecondAfterTheEnemiesTakeTheLastHealth) {
  ScenarioRun run(1, AutoPlayer::Kind::Idle, 1);
  ASSERT_TRUE(run.PlayToCompletion());
  const LevelReport report = run.recorder.Report(1, "Levels/Level_Meadow");
  EXPECT_EQ(report.result, LevelReport::Result::Lost);
  EXPECT_EQ(run.journal, (std::vector<std::string>{"Loaded", "Started", "Completed lost"}));
  // Guards the subtraction below: an unset -1 would give a meaningless interval.
  ASSERT_GE(run.playerDiedAt, 0.0);
  EXPECT_NEAR(run.completedAt - run.playerDiedAt, 1.0, Tolerance);
  EXPECT_EQ(report.hits, 0);
  EXPECT_EQ(report.enemiesKilled, 0);
  EXPECT_EQ(report.coinsEarned, 0);
  // Each enemy that reached the player took a point of health: at least the level's three.
  EXPECT_GE(report.enemiesReachedPlayer, 3);
  // The drag hint waits for a drag that never comes.
  EXPECT_EQ(run.ShownHints(), (std::vector<std::string>{"Tap To Start", "Drag To Aim"}));
  EXPECT_EQ(run.lastHint, "Drag To Aim");
}

TEST(LevelScenarioTest, TheBotWinsTheFirstThreeLevels) {
  for (int level : {1, 2, 3}) {
    // Five seeds for each level make fifteen separate runs, so a win cannot rest on one lucky
    // sequence. The failure text names the level and seed needed to replay it.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
      const LevelReport report = Play(level, HeadlessArguments::Player::Bot, seed);
      EXPECT_EQ(report.result, LevelReport::Result::Won)
          << "level " << level << " seed " << seed << ": " << report.ToJson();
      EXPECT_EQ(report.enemiesKilled + report.enemiesReachedPlayer, report.enemiesSpawned) << report.ToJson();
    }
  }
}

TEST(LevelScenarioTest, AnIdlePlayerLosesEveryLevel) {
  for (int level = 1; level <= 16; ++level) {
    const LevelReport report = Play(level, HeadlessArguments::Player::Idle, 7);
    EXPECT_EQ(report.result, LevelReport::Result::Lost) << report.ToJson();
    EXPECT_EQ(report.hits, 0) << report.ToJson();
  }
}

TEST(LevelScenarioTest, TheReportIsOneJsonObjectWithEveryCount) {
  const LevelReport report = Play(2, HeadlessArguments::Player::Bot, 3);
  const nlohmann::json json = nlohmann::json::parse(report.ToJson());
  EXPECT_EQ(json["level"], 2);
  EXPECT_EQ(json["template"], "Levels/Level_Orchard");
  EXPECT_EQ(json["result"], "won");
  EXPECT_GT(json["seconds"].get<double>(), 10.0);
  // Counts must be written as JSON integers; 3.0 would be refused.
  for (const char* key : {"enemiesSpawned", "enemiesKilled", "enemiesReachedPlayer", "hits", "coinsEarned"}) {
    EXPECT_TRUE(json[key].is_number_integer()) << key;
  }
  EXPECT_EQ(json["enemiesSpawned"], report.enemiesSpawned);
  EXPECT_EQ(report.ToJson().find('\n'), std::string::npos);
}

// Comparing the whole JSON text covers the duration and every count at once. Both sessions run in
// one process, so this also fails if the first leaves behind state that changes the second.
TEST(LevelScenarioTest, ASeedReplaysTheSameLevel) {
  const LevelReport first = Play(3, HeadlessArguments::Player::Bot, 11);
  const LevelReport second = Play(3, HeadlessArguments::Player::Bot, 11);
  EXPECT_EQ(first.ToJson(), second.ToJson());
}

}  // namespace
}  // namespace App
