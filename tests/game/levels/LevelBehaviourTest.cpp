/*
 * Checks how a level announces its progress through static events, how confetti batches play out
 * after a launch, and how a controller picks the platform shape for the player's level. The tests
 * build scene objects on a simulated platform, subscribe to the events, advance time with Run and
 * Frame, and compare what was recorded. Time moves in steps of 0.125 s, so expected moments fall
 * on frame borders: Run stops one frame short and a single Frame then crosses the limit.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "engine/scene3d/Material.h"
#include "engine/scene3d/RenderSettings.h"
#include "game/levels/ConfettiBehaviour.h"
#include "game/levels/LevelBehaviour.h"
#include "game/levels/PlatformController.h"
#include "tests/game/support/LevelsTestSupport.h"

namespace LevelsTest {
namespace {

using CpiTemplate::Game::Scripts::Levels::ConfettiBatch;
using CpiTemplate::Game::Scripts::Levels::ConfettiBehaviour;
using CpiTemplate::Game::Scripts::Levels::PlatformController;

class LevelBehaviourTest : public LevelsFixture {
 protected:
  // Adds a new object with its own level on each call. The loops below rely on this, because a
  // decided outcome stays with its level and the next pass needs an undecided one.
  LevelBehaviour& MakeLevel() {
    return platform.scene().CreateGameObject("Level").AddComponent<LevelBehaviour>();
  }
};

TEST_F(LevelBehaviourTest, InitializeRaisesLoadedThenStartedAppliesTheSkyThenCallsBack) {
  LevelBehaviour& level = MakeLevel();
  auto sky = Engine::Material::Create("Sky");
  level.SetSkybox(sky);
  std::vector<std::string> journal;
  Engine::Connection loaded = LevelBehaviour::Loaded.Subscribe([&] {
    journal.push_back("Loaded");
    // The sky must still be unset when Loaded is raised, while the callback below must find it
    // applied; the two checks bracket the moment at which Initialize sets it.
    EXPECT_EQ(Engine::RenderSettings::Skybox(), nullptr);
  });
  Engine::Connection started = LevelBehaviour::Started.Subscribe([&] { journal.push_back("Started"); });
  Engine::Connection disposing = LevelBehaviour::Disposing.Subscribe([&] { journal.push_back("Disposing"); });
  level.Initialize([&] {
    journal.push_back("callback");
    EXPECT_EQ(Engine::RenderSettings::Skybox(), sky);
  });
  // No frame has run since the call, so Initialize must have done all of this before returning.
  EXPECT_EQ(journal, (std::vector<std::string>{"Loaded", "Started", "callback"}));
  level.Dispose();
  EXPECT_EQ(journal.back(), "Disposing");
  // Without listeners or a callback nothing is required.
  loaded.Disconnect();
  started.Disconnect();
  level.Initialize(nullptr);
}

TEST_F(LevelBehaviourTest, CompletedComesOneSecondOfRealTimeLaterEvenWhilePaused) {
  for (bool success : {true, false}) {
    LevelBehaviour& level = MakeLevel();
    LevelEvents events(platform);
    int launches = 0;
    Engine::Connection confetti = ConfettiBehaviour::LaunchBegin.Subscribe([&] { ++launches; });
    // With the scale at zero, game time stands still, so the raise has to be timed by a clock that
    // ignores the scale.
    platform.SetTimeScale(0.0f);
    const double start = Now();
    level.Complete(success, 1.0f);
    EXPECT_EQ(launches, success ? 1 : 0) << "the confetti goes at once, on a win only";
    // Seven frames of 0.125 s make 0.875 s, still inside the one-second delay; the next Frame
    // reaches 1.0.
    Run(0.875);
    EXPECT_TRUE(events.Names().empty());
    Frame();
    ASSERT_EQ(events.Names(), std::vector<std::string>{success ? "Completed(true)" : "Completed(false)"});
    EXPECT_DOUBLE_EQ(events.Times()[0] - start, 1.0);
    platform.SetTimeScale(1.0f);
    Engine::Destroy(level.gameObject());
    Frame();
  }
}

// A loss followed by a win (the player's killer was the last enemy alive) stays a loss: no confetti,
// one Completed(false); the raise outlives the level.
TEST_F(LevelBehaviourTest, TheFirstOutcomeStandsAndOutlivesTheLevel) {
  for (bool first : {false, true}) {
    LevelBehaviour& level = MakeLevel();
    LevelEvents events(platform);
    int launches = 0;
    Engine::Connection confetti = ConfettiBehaviour::LaunchBegin.Subscribe([&] { ++launches; });
    const double start = Now();
    level.Complete(first, 1.0f);
    // Both later calls carry a shorter delay than the first. Were either accepted, an event would
    // show up 0.5 s or 0.25 s after the start, and this one would also bring the opposite result.
    level.CompleteLevel(!first, 0.5f);
    level.Complete(first, 0.25f);
    EXPECT_TRUE(level.OutcomeDecided());
    // The level goes while its raise is still pending. Running 1.25 s passes the 1.0 s mark with
    // room to catch a second raise.
    Engine::Destroy(level.gameObject());
    Run(1.25);
    EXPECT_EQ(events.Names(), std::vector<std::string>{first ? "Completed(true)" : "Completed(false)"});
    EXPECT_EQ(events.Times(), std::vector<double>{start + 1.0});
    EXPECT_EQ(launches, first ? 1 : 0);
  }
}

// ---- Confetti.

class ConfettiTest : public LevelsFixture {
 protected:
  // Stopped, whatever it does on creation.
  Engine::ParticleSystem& Particles(const std::string& name) {
    auto& particles = platform.scene().CreateGameObject(name).AddComponent<Engine::ParticleSystem>();
    particles.Stop();
    return particles;
  }
  // The second argument is the pause in seconds between the last batch and LaunchEnd.
  ConfettiBehaviour& Confetti(std::vector<ConfettiBatch> batches, float after) {
    auto& confetti = platform.scene().CreateGameObject("Confetti").AddComponent<ConfettiBehaviour>();
    confetti.SetBatches(std::move(batches));
    confetti.SetDelayAfterSequence(after);
    return confetti;
  }
};

TEST_F(ConfettiTest, BatchesPlayAfterTheirGameTimeDelaysThenLaunchEnd) {
  Engine::ParticleSystem& a = Particles("A");
  Engine::ParticleSystem& b = Particles("B");
  Engine::ParticleSystem& c = Particles("C");
  ConfettiBehaviour& confetti = Confetti({{{&a}, 0.0f}, {{&b}, 0.01f}, {{&c}, 0.5f}}, 0.25f);
  int ends = 0;
  Engine::Connection end = ConfettiBehaviour::LaunchEnd.Subscribe([&] { ++ends; });
  EXPECT_TRUE(ConfettiBehaviour::SceneHasConfetti());

  ConfettiBehaviour::Launch();
  // Delays of 0.01 s or less take no frame at all.
  EXPECT_TRUE(a.IsPlaying());
  EXPECT_TRUE(b.IsPlaying());
  EXPECT_FALSE(c.IsPlaying());
  // Counted from the launch: 0.375 s is still short of C's 0.5 s, and the next frame reaches it.
  // LaunchEnd is due at 0.5 + 0.25 = 0.75 s, so the frame at 0.625 s must not raise it and the one
  // after must.
  Run(0.375);
  EXPECT_FALSE(c.IsPlaying());
  Frame();
  EXPECT_TRUE(c.IsPlaying());
  Frame();
  EXPECT_EQ(ends, 0);
  Frame();
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(confetti.IsLaunching());
}

TEST_F(ConfettiTest, ALaunchDuringASequenceRestartsItFromTheFirstBatch) {
  Engine::ParticleSystem& a = Particles("A");
  Engine::ParticleSystem& b = Particles("B");
  Confetti({{{&a}, 0.0f}, {{&b}, 1.0f}}, 0.0f);
  int ends = 0;
  Engine::Connection end = ConfettiBehaviour::LaunchEnd.Subscribe([&] { ++ends; });
  ConfettiBehaviour::Launch();
  Run(0.5);
  // Stopped and cleared by hand, so that A can be playing again only because of the second launch.
  a.Stop();
  a.Clear();
  ConfettiBehaviour::Launch();
  EXPECT_TRUE(a.IsPlaying());
  // This is 1.375 s after the first launch, whose second batch was due at 1.0 s. B staying silent
  // shows that the old sequence was dropped and not left running beside the new one.
  Run(0.875);
  EXPECT_FALSE(b.IsPlaying()) << "the second batch waits its full delay again";
  Frame();
  EXPECT_TRUE(b.IsPlaying());
  // Two launches give one LaunchEnd, since the interrupted sequence raises none. With no pause
  // after the sequence it arrives in the same frame as the last batch.
  EXPECT_EQ(ends, 1);
}

TEST_F(ConfettiTest, OnlyAnActiveConfettiListensAndTheGameIsPausedWithIt) {
  Engine::ParticleSystem& a = Particles("A");
  ConfettiBehaviour& confetti = Confetti({{{&a}, 0.5f}}, 0.0f);
  confetti.gameObject().SetActive(false);
  EXPECT_FALSE(ConfettiBehaviour::SceneHasConfetti());
  ConfettiBehaviour::Launch();
  Run(1.0);
  EXPECT_FALSE(a.IsPlaying());

  confetti.gameObject().SetActive(true);
  platform.SetTimeScale(0.0f);
  ConfettiBehaviour::Launch();
  Run(1.0);
  EXPECT_FALSE(a.IsPlaying()) << "batch delays are game time";
  platform.SetTimeScale(1.0f);
  // The paused second did not count towards the delay, so the whole 0.5 s has to pass here.
  Run(0.5);
  EXPECT_TRUE(a.IsPlaying());
}

// ---- Platforms.

TEST_F(LevelBehaviourTest, PlatformControllerShowsOnlyTheCurrentLevelsShape) {
  std::vector<LevelData> list(3);
  list[0].SetPlatformType(PlatformType::Hexagon);
  list[1].SetPlatformType(PlatformType::Circle);
  list[2].SetPlatformType(PlatformType::Triangle);
  auto levels = std::make_shared<const LevelsData>(std::move(list));
  struct Case {
    int playerLevel;
    int shown;
  };
  // The shown index is the level's PlatformType used as a position among the four shapes. Level 1
  // is a Hexagon, value 2, so shape 2 shows; level 4 wraps around to the first entry and shows
  // shape 2 again.
  for (const Case& c : {Case{1, 2}, Case{2, 0}, Case{3, 3}, Case{4, 2}}) {
    PlayerData::SetPlayerLevel(c.playerLevel);
    Engine::Scene& scene = platform.scene();
    std::array<Engine::Ref<Engine::GameObject>, 4> shapes;
    PlatformController* controller = nullptr;
    {
      // Data and shapes are handed over before the scope closes. The checks follow without a frame
      // in between, so the controller must have chosen its shape by then.
      Engine::Scene::ConstructionScope construction(scene);
      Engine::GameObject& root = scene.CreateGameObject("Platforms");
      controller = &root.AddComponent<PlatformController>();
      for (int i = 0; i < 4; ++i)
        shapes[static_cast<size_t>(i)] = &scene.CreateGameObject("Shape", &root.transform());
      controller->SetLevelsData(levels);
      controller->SetPlatforms(shapes);
    }
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(shapes[static_cast<size_t>(i)]->ActiveSelf(), i == c.shown) << "level " << c.playerLevel;
    }
    EXPECT_EQ(controller->CurrentLevelData(), levels->GetLevelData(c.playerLevel));
    Engine::Destroy(controller->gameObject());
    Frame();
  }
}

}  // namespace
}  // namespace LevelsTest
