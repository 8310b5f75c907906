#include "engine/anim/AnimationClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/anim/Vector3Curve.h"
#include "engine/core/Objects.h"
#include "engine/log/LogCapture.h"
#include "tests/engine/anim/AnimTestSupport.h"

namespace {

using Engine::AnimationClip;
using Engine::Animator;
using Engine::AnimatorController;
using Engine::ClipProperty;
using Engine::CurveInterpolation;
using Engine::Vector3;
using Engine::Vector3Curve;

void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(Vector3CurveTest, InterpolatesBetweenKeysAndHoldsTheEnds) {
  struct Case {
    CurveInterpolation interpolation;
    float time;
    float expectedX;
  } cases[] = {
      {CurveInterpolation::Linear, -1.0f, 0.0f},     {CurveInterpolation::Linear, 0.25f, 1.0f},
      {CurveInterpolation::Linear, 0.5f, 2.0f},      {CurveInterpolation::Linear, 0.75f, 1.0f},
      {CurveInterpolation::Linear, 2.0f, 0.0f},      {CurveInterpolation::Linear, NAN, 0.0f},
      {CurveInterpolation::Smooth, 0.125f, 0.3125f}, {CurveInterpolation::Smooth, 0.5f, 2.0f},
      {CurveInterpolation::Constant, 0.4f, 0.0f},    {CurveInterpolation::Constant, 0.6f, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    // Keys given out of order: the curve sorts them.
    Vector3Curve curve({{1.0f, Vector3::Zero()}, {0.0f, Vector3::Zero()}, {0.5f, {2.0f, 0.0f, 0.0f}}},
                       c.interpolation);
    EXPECT_FLOAT_EQ(curve.Evaluate(c.time).x, c.expectedX);
  }
  Engine::LogCapture log;
  Vector3Curve empty;
  EXPECT_FALSE(empty.AddKey(0.5f, {NAN, 0.0f, 0.0f}));
  EXPECT_EQ(empty.Evaluate(0.5f), Vector3::Zero());
}

// The hero's model sits at (0, 1, 0) with scale 2; a non-looping bob moves it forward by up to 4
// units and doubles its scale, relative to that rest pose.
class ClipPlaybackTest : public ::testing::Test {
 protected:
  ClipPlaybackTest() {
    auto bob = std::make_shared<AnimationClip>("Bob");
    bob->AddTrack("Body/Model", ClipProperty::Position,
                  Vector3Curve({{0.0f, Vector3::Zero()}, {1.0f, {0.0f, 0.0f, 4.0f}}}));
    bob->AddTrack("Body/Model", ClipProperty::Scale,
                  Vector3Curve({{0.0f, Vector3::One()}, {1.0f, {2.0f, 2.0f, 2.0f}}}));
    auto spin = std::make_shared<AnimationClip>("Spin");
    spin->AddTrack("", ClipProperty::Rotation,
                   Vector3Curve({{0.0f, Vector3::Zero()}, {1.0f, {0.0f, 90.0f, 0.0f}}}));
    controller->AddState("Rest");
    controller->AddState("Bob", 1.0f).SetClip(bob);
    controller->AddState("Spin", 1.0f, true).SetClip(spin);

    Engine::GameObject& hero = world.platform.scene().CreateGameObject("Hero");
    Engine::GameObject& body = world.platform.scene().CreateGameObject("Body", &hero.transform());
    Engine::GameObject& model = world.platform.scene().CreateGameObject("Model", &body.transform());
    model.transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    model.transform().SetLocalScale({2.0f, 2.0f, 2.0f});
    hero.transform().SetLocalEulerAngles({0.0f, 10.0f, 0.0f});
    modelTransform = &model.transform();
    heroTransform = &hero.transform();
    animator = &hero.AddComponent<Animator>(controller);
  }

  std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>("Clips");
  EngineTest::AnimatorWorld world;
  Engine::Transform* modelTransform = nullptr;
  Engine::Transform* heroTransform = nullptr;
  Animator* animator = nullptr;
};

TEST_F(ClipPlaybackTest, CurveMovesANamedChildAtZeroHalfAndOne) {
  animator->Play("Bob");
  // Frames of at most a quarter second: longer frames are capped by the clock.
  struct Frame {
    int frames;
    double seconds;
    Vector3 position;
    float scale;
  } frames[] = {
      {1, 0.0, {0.0f, 1.0f, 0.0f}, 2.0f},   // time 0
      {2, 0.25, {0.0f, 1.0f, 2.0f}, 3.0f},  // time 0.5
      {2, 0.25, {0.0f, 1.0f, 4.0f}, 4.0f},  // time 1
      {1, 0.25, {0.0f, 1.0f, 4.0f}, 4.0f},  // a non-looping clip holds its end
  };
  for (const Frame& f : frames) {
    world.Step(f.frames, f.seconds);
    SCOPED_TRACE(animator->NormalizedTime());
    ExpectNear(modelTransform->LocalPosition(), f.position);
    ExpectNear(modelTransform->LocalScale(), {f.scale, f.scale, f.scale});
  }
}

TEST_F(ClipPlaybackTest, LoopingClipWrapsAndRotatesTheAnimatorsOwnObjectFromItsRestPose) {
  animator->Play("Spin");
  world.Step(5);  // time 1.25: a quarter into the second pass
  EXPECT_FLOAT_EQ(animator->NormalizedTime(), 1.25f);
  EXPECT_NEAR(heroTransform->LocalEulerAngles().y, 10.0f + 22.5f, 1e-3f);
}

TEST_F(ClipPlaybackTest, StateWithoutTheTracksPutsTheRestPoseBack) {
  animator->Play("Bob");
  world.Step(2);
  ExpectNear(modelTransform->LocalPosition(), {0.0f, 1.0f, 2.0f});
  animator->Play("Rest");
  world.Step();
  ExpectNear(modelTransform->LocalPosition(), {0.0f, 1.0f, 0.0f});
  ExpectNear(modelTransform->LocalScale(), {2.0f, 2.0f, 2.0f});
  EXPECT_NEAR(heroTransform->LocalEulerAngles().y, 10.0f, 1e-3f);
}

// Each state's tracks find their objects again when the state changes, and a track added to the
// playing clip on an object it already moves takes effect.
TEST_F(ClipPlaybackTest, TracksDriveTheirOwnObjectsAcrossStateChangesAndAddedTracks) {
  animator->Play("Bob");
  world.Step(2);  // time 0.5
  ExpectNear(modelTransform->LocalPosition(), {0.0f, 1.0f, 2.0f});
  animator->Play("Spin");
  world.Step(2);  // a quarter turn's half
  EXPECT_NEAR(heroTransform->LocalEulerAngles().y, 10.0f + 45.0f, 1e-3f);
  ExpectNear(modelTransform->LocalPosition(), {0.0f, 1.0f, 0.0f});
  auto bob = std::const_pointer_cast<AnimationClip>(controller->State(1).clip);
  bob->AddTrack("Body/Model", ClipProperty::Position,
                Vector3Curve({{0.0f, Vector3::Zero()}, {1.0f, {8.0f, 0.0f, 0.0f}}}));
  animator->Play("Bob");
  world.Step(2);  // time 0.5 again: both position tracks add up
  ExpectNear(modelTransform->LocalPosition(), {4.0f, 1.0f, 2.0f});
  EXPECT_NEAR(heroTransform->LocalEulerAngles().y, 10.0f, 1e-3f);
}

// The animator keeps plain pointers to its bound objects between frees; a bound child destroyed
// while its clip plays must never be written again (the sanitizer build sees any write).
TEST_F(ClipPlaybackTest, ABoundChildDestroyedWhilePlayingIsLeftAloneAndTheRestPlaysOn) {
  animator->Play("Bob");
  world.Step(1);
  Engine::Destroy(modelTransform->gameObject());
  world.Step(2);
  animator->Play("Spin");
  world.Step(2);
  EXPECT_NEAR(heroTransform->LocalEulerAngles().y, 10.0f + 45.0f, 1e-3f);
  animator->Play("Bob");
  world.Step(2);
  EXPECT_EQ(heroTransform->Find("Body/Model"), nullptr);
}

TEST(ClipBindingTest, TrackOnAMissingChildIsReportedAndTheRestStillPlays) {
  auto clip = std::make_shared<AnimationClip>("Wave");
  clip->AddTrack("Arm", ClipProperty::Position,
                 Vector3Curve({{0.0f, Vector3::Zero()}, {1.0f, Vector3::One()}}));
  clip->AddTrack("", ClipProperty::Position, Vector3Curve({{0.0f, Vector3::Zero()}, {1.0f, Vector3::Up()}}));
  auto controller = std::make_shared<AnimatorController>("Wave");
  controller->AddState("Wave").SetClip(clip);
  Engine::LogCapture log;
  EngineTest::AnimatorWorld world;
  Animator& animator = world.MakeAnimator(controller);
  world.Step(2);
  EXPECT_TRUE(log.Contains("'Arm'"));
  ExpectNear(animator.transform().LocalPosition(), {0.0f, 0.5f, 0.0f});
}

}  // namespace
