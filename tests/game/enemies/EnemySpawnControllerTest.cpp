/*
 * Drives a level's enemy spawner through whole levels: when the waves start, where enemies appear,
 * how offsets are drawn, and how the level ends in a win or a loss. A test builds a level from
 * wave data, loads it, raises the first touch and then runs frames. New enemies are logged right
 * after the touch and after each stepped frame, so most checks compare real times and path
 * positions. Loading has to come before the touch, and table tests clear the level and the log
 * between cases. The last tests add tutorial hints, which can come between the touch and the first
 * wave.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Objects.h"
#include "game/enemies/EnemyBehaviour.h"
#include "game/enemies/EnemySpawnController.h"
#include "game/input/InputController.h"
#include "game/levels/ConfettiBehaviour.h"
#include "game/tutorials/TapTutorial.h"
#include "game/tutorials/TutorialController.h"
#include "tests/game/support/LevelsTestSupport.h"

namespace LevelsTest {
namespace {

using CpiTemplate::Game::Scripts::InputController;
using CpiTemplate::Game::Scripts::Tutorials::TapTutorial;
using CpiTemplate::Game::Scripts::Tutorials::TutorialBase;
using CpiTemplate::Game::Scripts::Tutorials::TutorialController;
using CpiTemplate::Game::Scripts::Tutorials::TutorialType;

// An enemy as the spawner placed it: when (real time), and where along the test path (x = point).
struct Spawn {
  double time;
  float x;
  // Times are exact (frames of 1/8 s); positions come off the spline, so nearly exact.
  friend bool operator==(const Spawn& a, const Spawn& b) {
    // The times can be compared with == because 1/8 is a power of two: summing frames leaves no
    // rounding error in a double.
    return a.time == b.time && std::fabs(a.x - b.x) < 1e-4f;
  }
};
// Lets GoogleTest print a readable time and position when a comparison of spawn lists fails.
std::ostream& operator<<(std::ostream& out, const Spawn& s) {
  return out << "{t=" << s.time << ", x=" << s.x << "}";
}

// Keeps one level at a time in `scene`, with a log of its spawns. Tests should advance time
// through Step or StepFor, because a bare Frame() logs nothing and a later Collect would stamp the
// enemies with the wrong time.
class EnemySpawnControllerTest : public LevelsFixture {
 protected:
  EnemySpawnControllerTest() { RegisterEnemyTemplate(platform); }

  // Builds the level and runs the frame in which the spawner starts.
  void Load(LevelData level) {
    scene = BuildLevel(platform.scene(), Only(std::move(level)));
    // The spawner starts in this frame, so hints and the input controller must exist before Load
    // if they are to affect how the waves begin.
    Step();
  }
  // The player's first touch, as the input controller announces it.
  void Touch() {
    // The event is raised directly, so a touch works even in a scene that has no InputController
    // object.
    InputController::PointerDown.Raise(Engine::Vector2(100.0f, 100.0f));
    // The first wave can come inside the event itself. Collecting here stamps it with the time of
    // the touch instead of the next frame's.
    Collect(true);
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      Frame();
      // Collecting after each frame, not after the whole run, gives an enemy the time of the frame
      // that made it and keeps waves one frame apart distinct.
      Collect();
    }
  }
  // Rounds to the nearest whole frame: 1.0 s is 8 frames, 1.4 s is 11 frames (1.375 s) and 0.2 s
  // is 2 frames (0.25 s).
  void StepFor(double seconds) { Step(static_cast<int>(seconds / kStep + 0.5)); }
  // Records every enemy the spawner has made since the last call. Between frames (`fresh`) they
  // have not started to climb yet.
  void Collect(bool fresh = false) {
    // After Unload the scene is empty, so there is no spawner to ask.
    if (!scene.spawner) return;
    // A dead enemy's address may come back for a new one.
    std::erase_if(seen, [](const Engine::Ref<EnemyBehaviour>& e) { return !e; });
    for (EnemyBehaviour* enemy : scene.spawner->Enemies()) {
      // `seen` is what keeps an enemy that lives for many frames from being logged more than once.
      if (std::find(seen.begin(), seen.end(), Engine::Ref<EnemyBehaviour>(enemy)) != seen.end()) continue;
      seen.emplace_back(enemy);
      spawns.push_back({Now(), enemy->transform().Position().x});
      if (fresh) {
        EXPECT_FLOAT_EQ(enemy->transform().Position().y, EnemySpawnController::SpawnHeight);
      }
      EXPECT_EQ(enemy->transform().Parent(), &scene.path->transform());
    }
  }
  // Throws the level away, for the next case of a table.
  void Unload() {
    Engine::Destroy(scene.level->gameObject());
    // Cleared before the frame that carries out the destruction, so the fixture holds no pointers
    // into the old level.
    scene = {};
    Frame();
    spawns.clear();
    seen.clear();
  }
  void KillAll() {
    for (EnemyBehaviour* enemy : scene.spawner->Enemies()) Kill(enemy);
  }
  // Spawn points (rounded: the test path puts point k at x = k) grouped by the moment they came.
  std::vector<std::vector<float>> Bursts() const {
    // Starts a new group whenever the time differs from the previous spawn's, which relies on
    // `spawns` being in time order. Points 4 and 5 at t and point 6 at t + 2 give {{4, 5}, {6}}.
    // Waves with a delay of 0 s still come one frame apart, so they stay separate.
    std::vector<std::vector<float>> bursts;
    double last = -1.0;
    for (const Spawn& s : spawns) {
      if (bursts.empty() || s.time != last) bursts.emplace_back();
      bursts.back().push_back(std::round(s.x));
      last = s.time;
    }
    return bursts;
  }

  LevelScene scene;
  // These references turn false once their enemy is destroyed, which is how Collect finds the
  // entries to drop.
  std::vector<Engine::Ref<EnemyBehaviour>> seen;
  std::vector<Spawn> spawns;
};

TEST_F(EnemySpawnControllerTest, TheFirstTouchStartsTheWavesAndEachWaveWaitsItsGameTimeDelay) {
  // The second argument of Wave is the delay after that wave, before the next one. With the offset
  // of 4 below, points 0, 1, 2, 3 and 10 become x = 4, 5, 6, 7 and 14.
  LevelData level = Level({Wave({0, 1}, 2), Wave({2}, 0), Wave({3}, 1), Wave({10}, 1)});
  level.SetConstantInitialSpawnIndex(true);
  level.SetSpawnIndex(4);
  Load(level);
  StepFor(1.0);
  EXPECT_TRUE(spawns.empty()) << "nothing comes before the first touch";
  EXPECT_FALSE(scene.spawner->WavesStarted());

  const double t = Now();
  Touch();  // the first wave comes inside the touch
  EXPECT_TRUE(scene.spawner->IsSpawning());
  StepFor(2.0);  // a delay of 0 s still waits one frame
  Step();
  platform.SetTimeScale(0.0f);
  StepFor(3.0);  // the delays are game time
  platform.SetTimeScale(1.0f);
  // Covers the 1 s still to wait before the last wave and then that wave's own delay of 1 s.
  StepFor(2.0);
  const double pause = 3.0;
  // Times are real, so the 3 s pause shows up only in the last one: 2 s, one frame for the zero
  // delay, 3 s paused and 1 s more.
  EXPECT_EQ(
      spawns,
      (std::vector<Spawn>{
          {t, 4.0f}, {t, 5.0f}, {t + 2.0, 6.0f}, {t + 2.0 + kStep, 7.0f}, {t + pause + 3.0 + kStep, 14.0f}}));
  EXPECT_TRUE(scene.spawner->WavesFinished());
  EXPECT_EQ(scene.spawner->SpawnedCount(), 5);
  // A second touch starts nothing.
  Touch();
  StepFor(1.0);
  EXPECT_EQ(spawns.size(), 5u);
}

TEST_F(EnemySpawnControllerTest, SpawnPointsLieAtOneThirtySecondOfThePathEachAndClampAtItsEnds) {
  struct Case {
    int spawnIndex, offset;
    float x;
  };
  // The point is the wave's index plus the offset, clamped to 0..32: 16 + 4 gives 20, 31 + 5 = 36
  // gives 32, and -3 + 1 = -2 gives 0. The huge offset still fits in an int when 3 is added.
  for (const Case& c : {Case{0, 0, 0.0f}, Case{16, 4, 20.0f}, Case{31, 1, 32.0f}, Case{31, 5, 32.0f},
                        Case{-3, 1, 0.0f}, Case{3, 2000000000, 32.0f}}) {
    LevelData level = Level({Wave({c.spawnIndex}, 1)});
    level.SetConstantInitialSpawnIndex(true);
    level.SetSpawnIndex(c.offset);
    Load(level);
    Touch();
    ASSERT_EQ(spawns.size(), 1u);
    EXPECT_FLOAT_EQ(spawns[0].x, c.x) << c.spawnIndex << " + " << c.offset;
    Unload();
  }
}

TEST_F(EnemySpawnControllerTest, ARandomOffsetIsSharedByAWaveAndRedrawnEveryPeriod) {
  struct Case {
    bool perWave;
    int period;  // waves per offset; below 1 counts as 1
    int blockSize;
  };
  for (const Case& c :
       {Case{false, 1, 24}, Case{true, 1, 1}, Case{true, 3, 3}, Case{true, 0, 1}, Case{true, -2, 1}}) {
    // Two enemies per wave at points 0 and 1: the offset is the first one's point.
    std::vector<WavePattern> waves(24, Wave({0, 1}, 0));
    LevelData level = Level(waves);
    level.SetRandomizeInitialIndexPerWave(c.perWave);
    level.SetRandomizeInitialWaveAmount(c.period);
    Load(level);
    Touch();
    // With no delays one wave comes per frame after the first, so 30 frames leave room for all 24.
    Step(30);
    const auto bursts = Bursts();
    ASSERT_EQ(bursts.size(), 24u);
    std::set<float> offsets;
    for (size_t i = 0; i < bursts.size(); ++i) {
      ASSERT_EQ(bursts[i].size(), 2u);
      // Holds even for the largest offset: 31 puts the second enemy at 32, the end of the path, so
      // clamping never squeezes the pair together.
      EXPECT_EQ(bursts[i][1], bursts[i][0] + 1.0f) << "one offset for the whole wave";
      EXPECT_GE(bursts[i][0], 0.0f);
      EXPECT_LE(bursts[i][0], 31.0f);
      // Index of the first wave sharing this offset. With blocks of 3, wave 7 gives 7 - 1 = 6, so
      // waves 6, 7 and 8 must match. A block of 24 compares every wave with the first.
      const size_t blockStart = i - i % static_cast<size_t>(c.blockSize);
      EXPECT_EQ(bursts[i][0], bursts[blockStart][0]) << "wave " << i << " keeps its block's offset";
      offsets.insert(bursts[i][0]);
    }
    // Even a period of 3 makes eight draws over the 24 waves, so all of them landing on one point
    // is next to impossible.
    if (c.blockSize < 24) {
      EXPECT_GT(offsets.size(), 1u) << "new offsets are drawn (period " << c.period << ")";
    }
    Unload();
  }
}

TEST_F(EnemySpawnControllerTest, AConstantOffsetHoldsUnlessEachPeriodDrawsANewOne) {
  for (bool perWave : {false, true}) {
    LevelData level = Level(std::vector<WavePattern>(4, Wave({0}, 0)));
    level.SetConstantInitialSpawnIndex(true);
    level.SetSpawnIndex(40);  // past the path's end: clamped to x = 32
    level.SetRandomizeInitialIndexPerWave(perWave);
    // Longer than the four waves, so when offsets are drawn a single draw must serve them all.
    level.SetRandomizeInitialWaveAmount(10);
    Load(level);
    Touch();
    Step(5);
    ASSERT_EQ(spawns.size(), 4u);
    for (const Spawn& s : spawns) {
      if (perWave) {
        // A drawn offset is at most 31, while the constant one clamps to 32, so this tells the two
        // apart.
        EXPECT_LE(s.x, 31.0f) << "the first wave draws a new offset even over a constant one";
        EXPECT_EQ(s.x, spawns[0].x);
      } else {
        EXPECT_EQ(s.x, 32.0f);
      }
    }
    Unload();
  }
}

TEST_F(EnemySpawnControllerTest, RandomizedWavesPlayTheGivenAmountDrawnFromTheList) {
  std::set<size_t> sizes;
  for (int seed : {1, 2, 3, 4}) {
    Engine::Random::InitState(seed);
    // The waves differ only in their number of enemies, so the size of a burst tells which wave
    // was drawn.
    LevelData level = Level({Wave({0}, 1), Wave({0, 0}, 1), Wave({0, 0, 0}, 1)});
    level.SetRandomizeTheGivenWaves(true);
    level.SetRandomWaveAmount(7);
    level.SetConstantInitialSpawnIndex(true);
    level.SetSpawnIndex(0);
    Load(level);
    const double t = Now();
    Touch();
    // Seven waves 1 s apart take 6 s, and the extra time would reveal an eighth.
    StepFor(10.0);
    const auto bursts = Bursts();
    ASSERT_EQ(bursts.size(), 7u) << "seed " << seed;
    for (size_t i = 0; i < spawns.size(); ++i) {
      EXPECT_EQ(spawns[i].time - t, std::floor(spawns[i].time - t)) << "one wave per second";
    }
    for (const auto& burst : bursts) {
      EXPECT_GE(burst.size(), 1u);
      EXPECT_LE(burst.size(), 3u);
      sizes.insert(burst.size());
    }
    Unload();
  }
  EXPECT_EQ(sizes.size(), 3u) << "every wave of the list gets drawn";
}

TEST_F(EnemySpawnControllerTest, ALevelWhoseWavesSpawnNoEnemyIsWonOnceTheWavesAreOver) {
  struct Case {
    const char* name;
    std::vector<WavePattern> waves;
    bool randomize;
    int amount;
    // Seconds from the touch until the last wave's delay is over. The two empty waves take 2 + 1 =
    // 3 s, and a level with nothing to play takes none.
    double wavesLast;
  };
  const std::vector<Case> cases = {
      {"no waves", {}, false, 0, 0.0},
      {"empty waves", {Wave({}, 2), Wave({}, 1)}, false, 0, 3.0},
      {"zero random waves", {Wave({0}, 1)}, true, 0, 0.0},
      {"random waves from an empty list", {}, true, 3, 0.0},
  };
  for (const Case& c : cases) {
    LevelData level = Level(c.waves);
    level.SetRandomizeTheGivenWaves(c.randomize);
    level.SetRandomWaveAmount(c.amount);
    Load(level);
    LevelEvents events(platform);
    const double t = Now();
    Touch();
    StepFor(c.wavesLast + 2.0);
    EXPECT_TRUE(spawns.empty()) << c.name;
    ASSERT_EQ(events.Names(), std::vector<std::string>{"Completed(true)"}) << c.name;
    // The win is timed from the end of the waves, since there is no death to time it from.
    EXPECT_DOUBLE_EQ(events.Times()[0], t + c.wavesLast + EnemySpawnController::CompleteDelay) << c.name;
    Unload();
  }
}

TEST_F(EnemySpawnControllerTest, TheLastDeathWinsOneSecondLaterAndTheRemainingWavesNeverCome) {
  Load(Level({Wave({0, 1}, 3), Wave({2}, 3)}));
  LevelEvents events(platform);
  Touch();
  StepFor(1.0);
  EnemyBehaviour* first = scene.spawner->Enemies()[0];
  Kill(first);
  Step();
  // One of the two enemies is left, so the level must not count as cleared yet.
  EXPECT_EQ(scene.spawner->Enemies().size(), 1u);
  const double lastDeath = Now();
  KillAll();
  // The last death comes 1.125 s after the touch, so the win falls at 2.125 s, before the second
  // wave is due at 3 s.
  StepFor(1.0);
  ASSERT_EQ(events.Names(), std::vector<std::string>{"Completed(true)"});
  EXPECT_DOUBLE_EQ(events.Times()[0], lastDeath + 1.0);
  EXPECT_FALSE(scene.spawner->IsSpawning());
  StepFor(5.0);
  EXPECT_EQ(spawns.size(), 2u) << "the completion stopped the waves";
  EXPECT_EQ(events.Count("Completed(true)"), 1);
}

TEST_F(EnemySpawnControllerTest, TheLevelIsWonOnceEvenIfTheListEmptiesAgainBeforeTheAnnouncement) {
  // Each wave is killed at once; the next comes before the first win is announced.
  Load(Level({Wave({0}, 0), Wave({1}, 0), Wave({2}, 5)}));
  LevelEvents events(platform);
  Touch();
  // The list empties three times within two frames, well inside the one second before a win is
  // announced, yet only one win may come out.
  for (int i = 0; i < 3; ++i) {
    KillAll();
    Step();
  }
  EXPECT_EQ(spawns.size(), 3u);
  StepFor(3.0);
  EXPECT_EQ(events.Names(), std::vector<std::string>{"Completed(true)"});
}

TEST_F(EnemySpawnControllerTest, ALossStopsTheWavesAndLaterDeathsDoNotWin) {
  Load(Level({Wave({0, 1}, 2), Wave({2}, 2), Wave({3}, 2)}));
  LevelEvents events(platform);
  Touch();
  StepFor(0.5);
  // The player's health runs out: the loss is announced one second later, before the next wave.
  const double death = Now();
  // Asked for 0.5 s after the touch, so the loss is announced at 1.5 s, ahead of the wave due at 2
  // s.
  scene.level->Complete(false, 1.0f);
  StepFor(1.0);
  ASSERT_EQ(events.Names(), std::vector<std::string>{"Completed(false)"});
  EXPECT_DOUBLE_EQ(events.Times()[0], death + 1.0);
  StepFor(5.0);
  EXPECT_EQ(spawns.size(), 2u) << "waves stop at the completion";
  KillAll();
  StepFor(2.0);
  EXPECT_EQ(events.Names(), std::vector<std::string>{"Completed(false)"});
}

// The last enemy alive explodes on the player: the damage schedules the loss, then the enemy's death
// empties the level. The loss stands; no confetti, no win.
TEST_F(EnemySpawnControllerTest, AnEnemyThatKillsThePlayerLastLeavesTheLevelLost) {
  Load(Level({Wave({0}, 10)}));
  LevelEvents events(platform);
  int confetti = 0;
  Engine::Connection launches =
      CpiTemplate::Game::Scripts::Levels::ConfettiBehaviour::LaunchBegin.Subscribe([&] { ++confetti; });
  Touch();
  StepFor(1.0);
  scene.level->Complete(false, 1.0f);
  // No frame runs between the two calls, so the enemy dies while the loss is scheduled but not yet
  // announced.
  KillAll();
  StepFor(2.0);
  EXPECT_EQ(events.Names(), std::vector<std::string>{"Completed(false)"});
  EXPECT_EQ(confetti, 0);
}

TEST_F(EnemySpawnControllerTest, OnlyThisLevelsEnemiesCount) {
  // The wave's 10 s delay keeps the waves from ending during the test, so a win could come only
  // from a death being counted.
  Load(Level({Wave({0}, 10)}));
  LevelEvents events(platform);
  auto& stranger = platform.scene().CreateGameObject("Stranger").AddComponent<EnemyBehaviour>();
  EnemyBehaviour::Died.Raise(&stranger);  // before any wave: the empty list must not win
  Touch();
  EnemyBehaviour::Died.Raise(&stranger);
  StepFor(2.0);
  EXPECT_TRUE(events.Names().empty());
  EXPECT_EQ(scene.spawner->Enemies().size(), 1u);
}

TEST_F(EnemySpawnControllerTest, AnInactiveSpawnerNoLongerListens) {
  Load(Level({Wave({0}, 10)}));
  LevelEvents events(platform);
  Touch();
  EnemyBehaviour* enemy = scene.spawner->Enemies()[0];
  scene.spawner->gameObject().SetActive(false);
  // This is the level's only enemy, so a spawner that still listened would empty its list and
  // announce a win.
  EnemyBehaviour::Died.Raise(enemy);
  StepFor(2.0);
  EXPECT_TRUE(events.Names().empty());
}

TEST_F(EnemySpawnControllerTest, AMissingEnemyTemplateIsLoggedAndTheLevelStillEnds) {
  // Built without Load because this level needs its own template name.
  scene = BuildLevel(platform.scene(), Only(Level({Wave({0, 1}, 1)})), "Test/NoSuchEnemy");
  Step();
  LevelEvents events(platform);
  Touch();
  // The failed wave still waits out its 1 s delay, and the win follows one second after that.
  StepFor(2.0);
  EXPECT_TRUE(log.Contains("EnemySpawnController: cannot create the enemy 'Test/NoSuchEnemy'"));
  EXPECT_EQ(scene.spawner->SpawnedCount(), 0);
  EXPECT_EQ(events.Names(), std::vector<std::string>{"Completed(true)"});
}

TEST_F(EnemySpawnControllerTest, TheLevelsLifeRunsLoadedStartedCompletedDisposingInThatOrder) {
  for (bool win : {true, false}) {
    Load(Level({Wave({0, 8}, 4), Wave({16}, 4)}));
    LevelEvents events(platform);
    // The tests that skip Initialize see only the completion among their events.
    scene.level->Initialize(nullptr);
    Touch();
    StepFor(1.0);
    double end = Now();
    if (win) {
      KillAll();
    } else {
      scene.level->Complete(false, 1.0f);
    }
    StepFor(2.0);
    scene.level->Dispose();
    const std::string completed = win ? "Completed(true)" : "Completed(false)";
    EXPECT_EQ(events.Names(), (std::vector<std::string>{"Loaded", "Started", completed, "Disposing"}));
    EXPECT_DOUBLE_EQ(events.Times()[2], end + 1.0);
    Unload();
  }
}

// ---- The tap hint.

class SpawnerTutorialTest : public EnemySpawnControllerTest {
 protected:
  TapTutorial& Hint(const std::string& name) {
    Engine::GameObject& object = platform.scene().CreateGameObject(name);
    auto& hint = object.AddComponent<TapTutorial>();
    // Hints start hidden, so an active object later shows that the hint was really played.
    object.SetActive(false);
    return hint;
  }
  TutorialController& Tutorials() {
    return platform.scene().CreateGameObject("Tutorials").AddComponent<TutorialController>();
  }
  void AddInputController() { platform.scene().CreateGameObject("Input").AddComponent<InputController>(); }
};

TEST_F(SpawnerTutorialTest, TheTapHintStartsTheWavesOnTheFrameAfterTheFirstTouch) {
  AddInputController();
  TutorialController& tutorials = Tutorials();
  TapTutorial& tap = Hint("Tap");
  TapTutorial& drag = Hint("Drag");
  tutorials.Tutorials().Add(TutorialType::Tap, Engine::Ref<TutorialBase>(&tap));
  tutorials.Tutorials().Add(TutorialType::Drag, Engine::Ref<TutorialBase>(&drag));
  Load(Level({Wave({0}, 5)}));
  // The hint is already up after Load, before any touch.
  EXPECT_EQ(tutorials.ActiveTutorial(), &tap);
  EXPECT_TRUE(tap.gameObject().ActiveSelf());

  Touch();
  EXPECT_TRUE(spawns.empty()) << "the hint hands over on the next frame";
  Step();
  EXPECT_EQ(spawns.size(), 1u);
  EXPECT_FALSE(tap.gameObject().ActiveSelf());
  EXPECT_EQ(tutorials.ActiveTutorial(), &drag) << "then \"Drag To Aim\" shows";
}

// A release that lands no punch brings "Drag To Aim" back after 1.5 s; once a punch has landed it
// stays away.
TEST_F(SpawnerTutorialTest, TheAimingHintComesBackUntilAPunchLands) {
  AddInputController();
  TutorialController& tutorials = Tutorials();
  TapTutorial& tap = Hint("Tap");
  TapTutorial& drag = Hint("Drag");
  tutorials.Tutorials().Add(TutorialType::Tap, Engine::Ref<TutorialBase>(&tap));
  tutorials.Tutorials().Add(TutorialType::Drag, Engine::Ref<TutorialBase>(&drag));
  Load(Level({Wave({0}, 5), Wave({8}, 5), Wave({16}, 5)}));
  Touch();
  Step();
  ASSERT_EQ(tutorials.ActiveTutorial(), &drag);
  tutorials.StopActiveTutorial();  // the player drags: the hint goes

  // A miss: released, nothing hit.
  InputController::PointerUp.Raise();
  // Runs 11 frames, 1.375 s, which stops just short of the 1.5 s wait. The next two frames reach
  // 1.625 s and pass it.
  StepFor(1.4);
  EXPECT_EQ(tutorials.ActiveTutorial(), nullptr);
  StepFor(0.2);
  EXPECT_EQ(tutorials.ActiveTutorial(), &drag) << "the hint is back";
  EXPECT_FALSE(scene.spawner->PunchLanded());

  // A hit, then a release: no hint any more.
  tutorials.StopActiveTutorial();
  StepFor(3.0);
  ASSERT_FALSE(scene.spawner->Enemies().empty());
  EnemyBehaviour* enemy = scene.spawner->Enemies().front();
  enemy->Hit(enemy->transform().Position(), 0.5f);
  InputController::PointerUp.Raise();
  // Longer than the 1.5 s after which the hint would return, so its absence means it was held
  // back, not merely late.
  StepFor(2.0);
  EXPECT_TRUE(scene.spawner->PunchLanded());
  EXPECT_EQ(tutorials.ActiveTutorial(), nullptr);
  InputController::PointerUp.Raise();
  StepFor(2.0);
  EXPECT_EQ(tutorials.ActiveTutorial(), nullptr);
}

TEST_F(SpawnerTutorialTest, WhenTheTapHintCannotPlayTheFirstTouchStartsTheWavesItself) {
  enum class Setup { NoController, Unmapped, AnotherHintShows, NoInputController };
  // These are four ways for the tap hint to be unavailable: no tutorial controller, no Tap entry,
  // the Hold hint already showing, and no input controller.
  for (Setup setup :
       {Setup::NoController, Setup::Unmapped, Setup::AnotherHintShows, Setup::NoInputController}) {
    if (setup != Setup::NoInputController) AddInputController();
    if (setup != Setup::NoController) {
      TutorialController& tutorials = Tutorials();
      TapTutorial& hold = Hint("Hold");
      tutorials.Tutorials().Add(TutorialType::Hold, Engine::Ref<TutorialBase>(&hold));
      if (setup != Setup::Unmapped) {
        tutorials.Tutorials().Add(TutorialType::Tap, Engine::Ref<TutorialBase>(&Hint("Tap")));
      }
      if (setup == Setup::AnotherHintShows) {
        EXPECT_TRUE(tutorials.Play(TutorialType::Hold, nullptr, "", 1.0f));
      }
    }
    Load(Level({Wave({0}, 5)}));
    StepFor(1.0);
    EXPECT_TRUE(spawns.empty());
    Touch();
    // Checked without a frame in between: with no hint to hand over, the wave must come inside the
    // touch.
    EXPECT_EQ(spawns.size(), 1u) << "setup " << static_cast<int>(setup);
    Touch();
    Step();
    EXPECT_EQ(spawns.size(), 1u);

    // Unload removes only the level, so the hints, tutorial controller and input controller are
    // destroyed here too. Left in place, they would change the next setup.
    for (Engine::GameObject* root : platform.scene().RootObjects()) {
      if (root->Name() != "_CoroutineWorker") Engine::Destroy(root);
    }
    scene = {};
    Frame();
    spawns.clear();
    seen.clear();
  }
}

}  // namespace
}  // namespace LevelsTest
