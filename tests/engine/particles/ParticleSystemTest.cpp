/*
 * Runs particle systems inside a headless platform and checks counts, positions, colours and play
 * state after a known number of quarter-second frames. A test gets a system from the fixture,
 * changes its settings, starts it with Play or fills it directly with Emit, then advances the
 * whole scene with Step and reads the particles back. Expected numbers follow from rate, lifetime
 * and frame length, so these must be changed together. The scene owns the objects, and a step
 * advances all the systems in it, including those made earlier in the same test.
 */
#include "engine/particles/ParticleSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/log/LogCapture.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace {

using Engine::Particle;
using Engine::ParticleShapeType;
using Engine::ParticleSimulationSpace;
using Engine::ParticleStopBehavior;
using Engine::ParticleSystem;
using Engine::Vector3;

// A quarter is exact in binary, so four frames add up to exactly 1.0 and a rate of 20 yields
// exactly 5 particles a frame. A length such as 0.1 would round, and deaths could slip to a
// neighbouring frame.
constexpr double kFrame = 0.25;  // quarter-second frames keep ages exact

class ParticleSystemTest : public ::testing::Test {
 protected:
  // A quiet system: no play on awake, no rate, 1 s lifetime, emitting along +z at speed 2.
  ParticleSystem& Make(const char* name = "Fx", Engine::Transform* parent = nullptr) {
    Engine::GameObject& go = platform.scene().CreateGameObject(name, parent);
    ParticleSystem& system = go.AddComponent<ParticleSystem>();
    // Clearing this after AddComponent is early enough, because the flag is still honoured when
    // the next step comes.
    system.Main().playOnAwake = false;
    system.Main().startLifetime = 1.0f;
    system.Main().startSpeed = 2.0f;
    system.Emission().rateOverTime = 0.0f;
    // Without a shape, particles start at the system's origin and head along +z, which gives the
    // tests exact positions to compare.
    system.Shape().enabled = false;
    return system;
  }
  void Step(int frames = 1) { platform.Step(frames, kFrame); }

  Engine::HeadlessPlatform platform;
};

TEST_F(ParticleSystemTest, EmittedParticlesMoveUnderGravityAndAllDieAfterTheirLifetime) {
  ParticleSystem& system = Make();
  system.Main().gravityModifier = 1.0f;
  // Emit works on a system that was never played: the particles are simulated and make it alive,
  // but it does not count as playing.
  system.Emit(5);
  EXPECT_EQ(system.ParticleCount(), 5);
  EXPECT_FALSE(system.IsPlaying());
  EXPECT_TRUE(system.IsAlive());

  Step();
  const Particle& p = system.Particles()[0];
  EXPECT_FLOAT_EQ(p.velocity.y, -9.81f * 0.25f);
  // Velocity is updated before position, so the first frame already falls: -9.81 * 0.25 = -2.4525
  // in speed, times 0.25 again for the distance. Moving first would leave y at 0.
  EXPECT_FLOAT_EQ(p.position.y, -9.81f * 0.25f * 0.25f);
  EXPECT_FLOAT_EQ(p.position.z, 0.5f);
  Step(2);
  EXPECT_EQ(system.ParticleCount(), 5);
  EXPECT_FLOAT_EQ(system.Particles()[0].remainingLifetime, 0.25f);
  // The fourth frame brings the remaining 0.25 s to exactly zero, and a particle at zero is
  // removed in that same frame.
  Step();
  EXPECT_EQ(system.ParticleCount(), 0);
  EXPECT_FALSE(system.IsAlive());
}

TEST_F(ParticleSystemTest, StopLetsLiveParticlesFinishAndStopAndClearRemovesThem) {
  for (auto behavior : {ParticleStopBehavior::StopEmitting, ParticleStopBehavior::StopEmittingAndClear}) {
    SCOPED_TRACE(static_cast<int>(behavior));
    ParticleSystem& system = Make();
    system.Emission().rateOverTime = 20.0f;  // 5 a frame
    system.Play();
    Step(4);  // the first frame's five have just died
    // Particles age in the frame that emits them, so the first five reach 1 s at the end of the
    // fourth frame: 4 * 5 - 5 = 15.
    ASSERT_EQ(system.ParticleCount(), 15);

    system.Stop(true, behavior);
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_FALSE(system.IsEmitting());
    const bool clear = behavior == ParticleStopBehavior::StopEmittingAndClear;
    EXPECT_EQ(system.ParticleCount(), clear ? 0 : 15);
    Step();
    EXPECT_EQ(system.ParticleCount(), clear ? 0 : 10);  // no new ones, the oldest died
    EXPECT_EQ(system.IsAlive(), !clear);
    // The ten left without a clear go five a frame. Both passes therefore end with an empty
    // system, so the first leaves nothing behind in the shared scene.
    Step(2);
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_FALSE(system.IsAlive());
  }
}

TEST_F(ParticleSystemTest, ClearKeepsPlaying) {
  ParticleSystem& system = Make();
  system.Emission().rateOverTime = 20.0f;
  system.Play();
  Step(2);
  system.Clear();
  EXPECT_EQ(system.ParticleCount(), 0);
  Step();
  EXPECT_TRUE(system.IsPlaying());
  // These five are one frame's emission at 20 a second, which shows that Clear removed particles
  // without stopping the emitter.
  EXPECT_EQ(system.ParticleCount(), 5);
}

TEST_F(ParticleSystemTest, BurstsFireAtTheirTimesOnceInEveryCycle) {
  ParticleSystem& system = Make();
  system.Main().duration = 1.0f;
  // Ten seconds outlast the six frames, so the count can only grow and each rise marks a burst.
  system.Main().startLifetime = 10.0f;
  system.Emission().bursts = {{0.0f, 3}, {0.5f, 7}};
  system.Play();
  std::vector<int> counts;
  for (int i = 0; i < 6; ++i) {
    Step();
    counts.push_back(system.ParticleCount());
  }
  // A frame covers its start time but not its end. The burst at 0.5 is thus absent after frame
  // two, which ends at 0.5, and appears in frame three: 3 + 7 = 10. Frame five begins the second
  // cycle and adds 3 again.
  EXPECT_EQ(counts, (std::vector<int>{3, 3, 10, 10, 13, 13}));
}

TEST_F(ParticleSystemTest, NonLoopingSystemFiresItsEndBurstThenStopsAndRunsItsStopAction) {
  ParticleSystem& system = Make();
  system.Main().loop = false;
  system.Main().duration = 0.5f;
  system.Main().startLifetime = 0.5f;
  system.Main().stopAction = Engine::ParticleStopAction::Destroy;
  // The burst sits exactly on the duration. Without a next cycle to take it, the last frame has to
  // include its own end time or these four would be lost.
  system.Emission().bursts = {{0.5f, 4}};
  // The stop action destroys the component, after which the plain reference must not be used. The
  // Ref turns false instead and can still be tested.
  Engine::Ref<ParticleSystem> ref(system);
  system.Play();
  Step(2);
  EXPECT_EQ(system.ParticleCount(), 4);
  EXPECT_FALSE(system.IsEmitting());
  EXPECT_TRUE(system.IsPlaying());  // until its particles are gone
  // The four were born in frame two with 0.5 s to live, so frame three ends them. The system then
  // stops and is destroyed before Step returns.
  Step();
  EXPECT_FALSE(ref);
}

TEST_F(ParticleSystemTest, ChildrenStopWithTheParentOnlyWhenAsked) {
  for (bool withChildren : {true, false}) {
    SCOPED_TRACE(withChildren);
    ParticleSystem& parent = Make("Parent");
    ParticleSystem& child = Make("Child", &parent.transform());
    ParticleSystem& grandchild = Make("Grandchild", &child.transform());
    // Play without arguments reaches all descendants, the grandchild included, not just direct
    // children.
    parent.Play();
    EXPECT_TRUE(child.IsPlaying());
    EXPECT_TRUE(grandchild.IsPlaying());
    child.Emit(1);

    parent.Stop(withChildren, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(parent.IsPlaying());
    EXPECT_EQ(child.IsPlaying(), !withChildren);
    EXPECT_EQ(grandchild.IsPlaying(), !withChildren);
    EXPECT_EQ(child.ParticleCount(), withChildren ? 0 : 1);
    // With true, the parent also answers for its descendants, so a child that still runs keeps it
    // alive. With false it answers for itself alone.
    EXPECT_EQ(parent.IsAlive(true), !withChildren);
    EXPECT_FALSE(parent.IsAlive(false));
  }
}

// Returns a copy, which matters because the platform steps all systems: while b or c plays, a
// moves on too, and a reference to its list would no longer show the first run.
std::vector<Particle> PlayFiveFrames(ParticleSystem& system, Engine::HeadlessPlatform& platform) {
  system.Play();
  platform.Step(5, kFrame);
  return system.Particles();
}

void ExpectSameParticles(const std::vector<Particle>& a, const std::vector<Particle>& b) {
  // A failed ASSERT leaves just this helper, which is enough to keep the loop from reading past
  // the shorter list.
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    // Plain equality is intended: the same seed must reproduce the same floats, not merely close
    // ones.
    EXPECT_EQ(a[i].position.x, b[i].position.x);
    EXPECT_EQ(a[i].position.y, b[i].position.y);
    EXPECT_EQ(a[i].position.z, b[i].position.z);
    EXPECT_EQ(a[i].startSize, b[i].startSize);
    EXPECT_EQ(a[i].remainingLifetime, b[i].remainingLifetime);
  }
}

TEST_F(ParticleSystemTest, SameSeedGivesTheSameParticlesAndEveryFreshPlayRepeatsThem) {
  auto configure = [](ParticleSystem& system, uint32_t seed) {
    system.Shape().enabled = true;
    system.Shape().shapeType = ParticleShapeType::Sphere;
    system.Main().startLifetime = {2.0f, 3.0f};
    system.Main().startSize = {0.1f, 0.5f};
    system.Main().startSpeed = {1.0f, 4.0f};
    system.Emission().rateOverTime = 40.0f;
    system.SetRandomSeed(seed);
  };
  ParticleSystem& a = Make("a");
  ParticleSystem& b = Make("b");
  ParticleSystem& c = Make("c");
  configure(a, 42);
  configure(b, 42);
  configure(c, 43);
  std::vector<Particle> first = PlayFiveFrames(a, platform);
  // 40 a second is 10 a frame, 50 in five frames. The shortest lifetime, 2 s, exceeds the 1.25 s
  // played, so none has died.
  ASSERT_EQ(first.size(), 50u);
  ExpectSameParticles(PlayFiveFrames(b, platform), first);
  EXPECT_NE(PlayFiveFrames(c, platform)[0].position.x, first[0].position.x);

  // By now a has also run through the frames of b and c. It must be stopped and emptied so that
  // the next Play is a fresh one and restarts the random sequence.
  a.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  ExpectSameParticles(PlayFiveFrames(a, platform), first);
}

TEST_F(ParticleSystemTest, PlayOnAwakePlaysOnEveryEnableAndDeactivationClears) {
  // Built by hand because Make switches off playOnAwake, whose default is under test here.
  Engine::GameObject& go = platform.scene().CreateGameObject("Fx");
  ParticleSystem& system = go.AddComponent<ParticleSystem>();
  Engine::GameObject& quietObject = platform.scene().CreateGameObject("Quiet");
  ParticleSystem& quiet = quietObject.AddComponent<ParticleSystem>();
  quiet.Main().playOnAwake = false;  // set after it was enabled: still honoured
  Step();
  EXPECT_TRUE(system.IsPlaying());
  EXPECT_GT(system.ParticleCount(), 0);
  EXPECT_FALSE(quiet.IsPlaying());

  go.SetActive(false);
  // Checked before any step: deactivation stops and empties the system at once.
  EXPECT_FALSE(system.IsPlaying());
  EXPECT_EQ(system.ParticleCount(), 0);
  go.SetActive(true);
  Step();
  EXPECT_TRUE(system.IsPlaying());
}

TEST_F(ParticleSystemTest, ShapesEmitWhereTheySay) {
  // Radius and angle are zero where the shape ignores them. The second cone uses zero on purpose:
  // it must shrink to a single point that emits straight ahead.
  struct Case {
    ParticleShapeType shape;
    float radius, angle;
  } cases[] = {
      {ParticleShapeType::Sphere, 2.0f, 0.0f}, {ParticleShapeType::Hemisphere, 2.0f, 0.0f},
      {ParticleShapeType::Cone, 1.0f, 30.0f},  {ParticleShapeType::Cone, 0.0f, 0.0f},
      {ParticleShapeType::Box, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.shape));
    ParticleSystem& system = Make();
    system.Shape().enabled = true;
    system.Shape().shapeType = c.shape;
    system.Shape().radius = c.radius;
    system.Shape().angle = c.angle;
    system.Shape().boxSize = {2.0f, 4.0f, 6.0f};
    // No step follows, so the positions checked below are the places of birth.
    system.Emit(200);
    ASSERT_EQ(system.ParticleCount(), 200);
    for (const Particle& p : system.Particles()) {
      const Vector3 direction = p.velocity.Normalized();
      ASSERT_NEAR(p.velocity.Magnitude(), 2.0f, 1e-5f);
      switch (c.shape) {
        case ParticleShapeType::Sphere:
        case ParticleShapeType::Hemisphere:
          ASSERT_LE(p.position.Magnitude(), 2.0f + 1e-5f);
          // Particles leave radially, so position and direction point the same way from the
          // centre.
          ASSERT_NEAR(Vector3::Angle(p.position, direction), 0.0f, 0.05f);
          if (c.shape == ParticleShapeType::Hemisphere) {
            ASSERT_GE(p.position.z, 0.0f);
          }
          break;
        case ParticleShapeType::Cone:
          ASSERT_EQ(p.position.z, 0.0f);
          ASSERT_LE(p.position.Magnitude(), c.radius + 1e-5f);
          ASSERT_LE(Vector3::Angle(Vector3::Forward(), direction), c.angle + 0.01f);
          break;
        case ParticleShapeType::Box:
          // The limits are half of boxSize: 1, 2 and 3.
          ASSERT_LE(std::fabs(p.position.x), 1.0f);
          ASSERT_LE(std::fabs(p.position.y), 2.0f);
          ASSERT_LE(std::fabs(p.position.z), 3.0f);
          ASSERT_EQ(direction, Vector3::Forward());
          break;
      }
    }
  }
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayBehindWhenTheSystemMoves) {
  for (auto space : {ParticleSimulationSpace::Local, ParticleSimulationSpace::World}) {
    SCOPED_TRACE(static_cast<int>(space));
    ParticleSystem& system = Make();
    system.Main().simulationSpace = space;
    system.Main().startSpeed = 0.0f;
    system.transform().SetPosition({1.0f, 0.0f, 0.0f});
    system.Emit(1);
    // The move comes after the emission. A local particle is carried along to x = 5, while a world
    // one stays at 1, where it was born.
    system.transform().SetPosition({5.0f, 0.0f, 0.0f});
    Step();
    EXPECT_FLOAT_EQ(system.WorldPosition(system.Particles()[0]).x,
                    space == ParticleSimulationSpace::World ? 1.0f : 5.0f);
  }
}

TEST_F(ParticleSystemTest, SizeAndColourFollowTheirCurvesOverEachLife) {
  ParticleSystem& system = Make();
  system.Main().startSize = 2.0f;
  system.Main().startColor = Engine::Color::Red();
  system.SizeOverLifetime().enabled = true;
  system.SizeOverLifetime().start = 1.0f;
  system.SizeOverLifetime().end = 0.0f;
  system.ColorOverLifetime().enabled = true;
  system.ColorOverLifetime().color.SetKeys({{Engine::Color::White(), 0.0f}, {Engine::Color::Black(), 1.0f}},
                                           {{1.0f, 0.0f}, {0.0f, 1.0f}});
  system.Emit(1);
  EXPECT_FLOAT_EQ(system.Particles()[0].size, 2.0f);
  Step(2);  // half its life
  const Particle& p = system.Particles()[0];
  EXPECT_FLOAT_EQ(p.NormalizedAge(), 0.5f);
  // Curves scale the starting values: size 2 * 0.5 = 1. Likewise red times mid grey gives 0.5 red,
  // and alpha falls halfway to 0.5.
  EXPECT_FLOAT_EQ(p.size, 1.0f);
  EXPECT_EQ(p.color, Engine::Color(0.5f, 0.0f, 0.0f, 0.5f));
}

TEST_F(ParticleSystemTest, ParticleLimitAndNonsenseSettingsAreHeldInBounds) {
  ParticleSystem& system = Make();
  system.Main().maxParticles = 10;
  // Emission beyond the limit is dropped, not queued or refused as a whole: 25 requested, 10 made.
  system.Emit(25);
  EXPECT_EQ(system.ParticleCount(), 10);

  ParticleSystem& broken = Make();
  broken.Main().duration = -1.0f;
  broken.Main().maxParticles = -5;
  broken.Main().startLifetime = NAN;
  broken.Emission().rateOverTime = NAN;
  broken.Emission().bursts = {{NAN, 5}, {0.0f, -3}};
  broken.Play();
  broken.Emit(-1);
  // Four frames give the bad duration, lifetime, rate and bursts a full second to do harm. The
  // system must neither hang, nor stop, nor hold particles.
  Step(4);
  EXPECT_EQ(broken.ParticleCount(), 0);
  EXPECT_TRUE(broken.IsPlaying());
}

}  // namespace
