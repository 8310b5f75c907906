/*
 * Exercises the static entry points that create tweens straight on objects: movement, scale,
 * rotation, colour, fill, paths, delayed calls and sequences. Calls go to whichever manager is
 * bound, so the fixture binds its own before a test and unbinds it afterwards. Tests use fakes
 * whose fields can be set and read directly, step the manager, and check that the right property
 * moved. Later tests cover which object a tween belongs to: killing by object, ending with its
 * life token, targeting through a handle, and what happens with no manager bound.
 */
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/log/LogCapture.h"
#include "tests/engine/tween/TweenFakes.h"

namespace Engine {
namespace {

using TweenTestSupport::FakeCanvasGroup;
using TweenTestSupport::FakeImage;
using TweenTestSupport::FakeTransform;
using TweenTestSupport::PlainBox;

// Compares component by component, so a failure names the axis. The default tolerance absorbs the
// rounding of summed time steps.
void ExpectVector(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Keeps the facade's binding matched to the manager's lifetime. TearDown runs before the fixture's
// members are destroyed, so the facade does not keep a pointer to a dead manager.
class TweensFacadeTest : public ::testing::Test {
 protected:
  void SetUp() override { Tweens::Bind(&manager); }
  void TearDown() override { Tweens::Bind(nullptr); }
  void Run(int frames, float dt = 0.1f) {
    for (int i = 0; i < frames; ++i) manager.Update(dt, dt);
  }

  TweenManager manager;
};

TEST_F(TweensFacadeTest, PositionShortcutsMoveTheRightPropertyAndAxis) {
  FakeTransform t;
  t.position = {1.0f, 2.0f, 3.0f};
  t.localPosition = {4.0f, 5.0f, 6.0f};
  Tweens::Move(t, {11.0f, 12.0f, 13.0f}, 1.0f).SetEase(Ease::Linear);
  Run(5);
  ExpectVector(t.position, {6.0f, 7.0f, 8.0f});
  Run(5);
  EXPECT_EQ(t.position.x, 11.0f);
  EXPECT_EQ(t.position.z, 13.0f);

  Tweens::MoveY(t, -15.0f, 2.0f).SetSpeedBased().SetEase(Ease::Linear);  // 27 units at 2 per second
  Tweens::LocalMoveX(t, -300.0f, 0.5f).SetRelative().SetSnapping();
  Run(5);
  // Half a second at 2 units per second moves y by 1, from 12 to 11, and x must stay put because
  // this shortcut drives one axis.
  EXPECT_FLOAT_EQ(t.position.y, 12.0f - 1.0f);
  EXPECT_EQ(t.position.x, 11.0f);
  EXPECT_EQ(t.localPosition.x, -296.0f);  // 4 - 300, reached and whole
  EXPECT_EQ(t.localPosition.y, 5.0f);
  // Adds 13 seconds to the 0.5 already run, which makes the 13.5 seconds that 27 units need.
  Run(130);
  EXPECT_EQ(t.position.y, -15.0f);

  Tweens::LocalMove(t, {0.0f, 0.0f, 0.0f}, 0.5f);
  Run(5);
  ExpectVector(t.localPosition, {0.0f, 0.0f, 0.0f});
}

TEST_F(TweensFacadeTest, ScaleAndPunchScale) {
  FakeTransform t;
  Tweens::Scale(t, 0.3f, 0.2f);
  Run(2);
  ExpectVector(t.localScale, {0.3f, 0.3f, 0.3f});

  t.localScale = {2.0f, 2.0f, 2.0f};
  Tweens::PunchScale(t, {1.5f, 1.5f, 1.5f}, 0.25f, 10, 0.0f);
  float largest = 0.0f;
  // Starts above any value the scale is expected to reach, so the first sample replaces it.
  float smallest = 10.0f;
  // Twenty-four steps of 0.01 stop just short of the 0.25 second end, so the samples are taken
  // while the punch is still moving.
  for (int i = 0; i < 24; ++i) {
    Run(1, 0.01f);
    largest = std::max(largest, t.localScale.x);
    smallest = std::min(smallest, t.localScale.x);
  }
  EXPECT_GT(largest, 3.3f);   // springs out close to start + punch
  EXPECT_GE(smallest, 2.0f);  // elasticity 0: never below the start
  Run(5, 0.01f);
  EXPECT_EQ(t.localScale.x, 2.0f);  // and lands exactly on it
  EXPECT_EQ(t.localScale.z, 2.0f);
  EXPECT_FALSE(Tweens::IsTweening(t));

  t.localScale = {1.0f, 1.0f, 1.0f};
  // Leaves out the last two arguments, so the defaults apply and the scale may swing below its
  // starting 1 before settling exactly back on it.
  Tweens::PunchScale(t, {1.0f, 1.0f, 1.0f}, 0.5f).SetEase(Ease::Linear);  // full elasticity swings below
  smallest = 10.0f;
  for (int i = 0; i < 50; ++i) {
    Run(1, 0.01f);
    smallest = std::min(smallest, t.localScale.y);
  }
  EXPECT_LT(smallest, 0.9f);
  EXPECT_EQ(t.localScale.y, 1.0f);
}

TEST_F(TweensFacadeTest, RotationShortcuts) {
  FakeTransform t;
  Tweens::Rotate(t, {0.0f, 90.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
  Run(5);
  // Compares by the angle between the two rotations rather than by components, with a small
  // tolerance for rounding.
  EXPECT_NEAR(Quaternion::Angle(t.rotation, Quaternion::Euler(0.0f, 45.0f, 0.0f)), 0.0f, 0.05f);
  Run(5);
  EXPECT_TRUE(t.rotation == Quaternion::Euler(0.0f, 90.0f, 0.0f));

  // A relative spin by 360 degrees around Z really turns around, in local space.
  Tweens::LocalRotate(t, {0.0f, 0.0f, 360.0f}, 1.0f, RotateMode::FastBeyond360)
      .SetRelative()
      .SetEase(Ease::Linear);
  Run(5);
  // Half of a full turn has to show as 180 degrees. Start and end are the same orientation, so
  // interpolating between the two orientations would show no movement at all.
  EXPECT_NEAR(Quaternion::Angle(t.localRotation, Quaternion::Euler(0.0f, 0.0f, 180.0f)), 0.0f, 0.05f);
  Run(5);
  EXPECT_NEAR(Quaternion::Angle(t.localRotation, Quaternion::Identity()), 0.0f, 0.05f);

  Tweens::LocalRotateQuaternion(t, Quaternion::Euler(30.0f, 0.0f, 0.0f), 0.3f);
  Run(3);
  EXPECT_TRUE(t.localRotation == Quaternion::Euler(30.0f, 0.0f, 0.0f));
}

TEST_F(TweensFacadeTest, ColourFadeFillAndAnchoredPosition) {
  FakeImage image;
  image.color = {1.0f, 0.5f, 0.0f, 1.0f};
  Tweens::Fade(image, 0.0f, 1.0f).SetEase(Ease::Linear);
  Run(5);
  EXPECT_FLOAT_EQ(image.color.a, 0.5f);
  EXPECT_EQ(image.color.g, 0.5f);  // only the alpha moves
  Run(5);
  EXPECT_EQ(image.color.a, 0.0f);

  Tweens::Color(image, Engine::Color(0.0f, 0.0f, 0.0f, 1.0f), 0.5f).SetEase(Ease::Linear);
  Run(5);
  EXPECT_EQ(image.color.r, 0.0f);
  // The earlier fade left alpha at 0; this tween covers all four channels and brings it back to 1.
  EXPECT_EQ(image.color.a, 1.0f);

  FakeCanvasGroup group;
  Tweens::Fade(group, 0.25f, 0.2f);
  Tweens::FillAmount(image, 1.0f, 0.58f);
  Tweens::AnchorPosY(image, 50.0f, 0.35f).SetEase(Ease::InExpo);
  // Shares the anchored position with the Y tween above. It lasts one frame and writes both axes,
  // while the Y tween runs until the fourth frame and so has the last word on y.
  Tweens::AnchorPos(image, {-20.0f, 0.0f}, 0.1f);
  // The longest of the four takes 0.58 seconds, so six frames finish them all.
  Run(6);
  EXPECT_EQ(group.alpha, 0.25f);
  EXPECT_EQ(image.fillAmount, 1.0f);
  EXPECT_EQ(image.anchoredPosition.x, -20.0f);
  EXPECT_EQ(image.anchoredPosition.y, 50.0f);  // the Y-only tween outlived the whole-vector one
}

TEST_F(TweensFacadeTest, PathsGoThroughEveryWaypointAtEvenSpeed) {
  FakeTransform t;
  t.position = {0.0f, 0.0f, 0.0f};
  Tweens::Path(t, {{1.0f, 0.0f, 0.0f}, {1.0f, 3.0f, 0.0f}}, 1.0f).SetEase(Ease::Linear);
  Run(1);
  ExpectVector(t.position, {0.4f, 0.0f, 0.0f});  // 4 units long: 0.4 per tenth
  Run(2);
  // After 0.3 seconds the distance is 1.2: 1 unit along x to the first waypoint, then 0.2 up the
  // second leg. Splitting time equally between legs would give 0.6 along x instead.
  ExpectVector(t.position, {1.0f, 0.2f, 0.0f});
  Run(7);
  EXPECT_EQ(t.position.y, 3.0f);

  t.position = {0.0f, 0.0f, 0.0f};
  std::vector<Vector3> points = {{2.0f, 2.0f, 0.0f}, {4.0f, 0.0f, 0.0f}, {6.0f, 2.0f, 0.0f}};
  Tweens::Path(t, points, 1.0f, PathType::CatmullRom).SetEase(Ease::Linear);
  std::vector<Vector3> seen;
  for (int i = 0; i < 100; ++i) {
    Run(1, 0.01f);
    seen.push_back(t.position);
  }
  ExpectVector(seen.back(), points.back());
  for (const Vector3& waypoint : points) {
    // Samples rarely fall exactly on a waypoint, so the closest of the hundred positions is
    // measured against a small radius.
    float nearest = 1e9f;
    for (const Vector3& p : seen) nearest = std::min(nearest, Vector3::Distance(p, waypoint));
    EXPECT_LT(nearest, 0.15f);
  }
  float shortest = 1e9f, longest = 0.0f;
  for (size_t i = 1; i < seen.size(); ++i) {
    float step = Vector3::Distance(seen[i - 1], seen[i]);
    shortest = std::min(shortest, step);
    longest = std::max(longest, step);
  }
  // Neighbouring samples are the same time apart, so similar step lengths mean even speed along
  // the curve. The ratio leaves room for small differences where the curve bends.
  EXPECT_LT(longest / shortest, 1.3f);

  // A relative path and the current point repeated as the first waypoint.
  t.position = {5.0f, 5.0f, 5.0f};
  // The first waypoint is a zero offset, which gives a segment of no length; the path must still
  // end at the second. The offsets apply to localPosition, not to the position set above.
  Tweens::LocalPath(t, {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 2.0f}}, 0.2f).SetRelative();
  Run(2);
  ExpectVector(t.localPosition, {0.0f, 0.0f, 2.0f});
}

TEST_F(TweensFacadeTest, ValueDelayedCallAndSequenceThroughTheFacade) {
  std::vector<float> values;
  Tweens::Value(0.0f, 1.0f, 0.5f, [&](float v) { values.push_back(v); }).SetLoops(2, LoopType::Yoyo);
  int called = 0;
  Tweens::DelayedCall(0.25f, [&] { ++called; });
  Tweens::DelayedCall(
      0.25f, [&] { ++called; }, true);
  // Scaled time stands still while 0.3 real seconds pass, enough for the 0.25 second call that
  // asked for real time.
  for (int i = 0; i < 3; ++i) manager.Update(0.0f, 0.1f);
  EXPECT_EQ(called, 1);  // only the real-time one ran at time scale 0
  // Either outcome is allowed: no callback yet, or one that reports the start value.
  EXPECT_TRUE(values.empty() || values.back() == 0.0f);
  Run(10);
  EXPECT_EQ(called, 2);
  ASSERT_FALSE(values.empty());
  // One scaled second covers both half-second loops, so the yoyo is back at 0.
  EXPECT_EQ(values.back(), 0.0f);
  EXPECT_GT(*std::max_element(values.begin(), values.end()), 0.9f);

  FakeTransform t;
  float charge = 0.0f;
  Engine::Sequence s = Tweens::Sequence();
  s.Append(Tweens::Scale(t, 1.35f, 0.2f)).Append(Tweens::Scale(t, 1.0f, 0.2f));
  // Inserted at time 0, it runs alongside the two appended scales, and its 0.4 seconds span both
  // of them.
  s.Insert(0.0f, Tweens::To<float>([&] { return charge; }, [&](float v) { charge = v; }, 1.0f, 0.4f));
  // Tweens placed inside a sequence still count towards their target.
  EXPECT_TRUE(Tweens::IsTweening(t));
  Run(2);
  ExpectVector(t.localScale, {1.35f, 1.35f, 1.35f});
  Run(2);
  ExpectVector(t.localScale, {1.0f, 1.0f, 1.0f});
  EXPECT_EQ(charge, 1.0f);
}

TEST_F(TweensFacadeTest, ShortcutsDieWithTheirObjectAndAreKilledByIt) {
  FakeTransform t;
  Tween move = Tweens::Move(t, {10.0f, 0.0f, 0.0f}, 1.0f);
  Tween scale = Tweens::Scale(t, 2.0f, 1.0f);
  FakeTransform other;
  Tweens::Scale(other, 2.0f, 1.0f);
  PlainBox box;  // no life token: nothing but a kill stops it
  Tween boxTween = Tweens::Scale(box, 3.0f, 1.0f);
  EXPECT_EQ(move.Target(), &t);
  EXPECT_EQ(Tweens::PlayingCount(t), 2);
  Run(2);
  // Both tweens on t are counted and killed; the one on the other object lives on.
  EXPECT_EQ(Tweens::Kill(t), 2);
  EXPECT_FALSE(scale.IsActive());
  EXPECT_TRUE(Tweens::IsTweening(other));

  Tweens::Move(t, {10.0f, 0.0f, 0.0f}, 1.0f);
  t.Destroy();
  const int writes = t.writes;
  Run(1);
  EXPECT_EQ(t.writes, writes);
  EXPECT_FALSE(Tweens::IsTweening(t));
  EXPECT_TRUE(boxTween.IsActive());
  EXPECT_EQ(Tweens::Complete(box), 1);
  EXPECT_EQ(box.localScale.x, 3.0f);
  // What remains is the scale on the other object: the move ended with its destroyed target and
  // the box tween has completed.
  EXPECT_EQ(Tweens::KillAll(), 1);
}

// A liveness handle such as Ref<T>: targets given through one mean the object it points to.
struct FakeRef {
  FakeTransform* object = nullptr;
  FakeTransform* Get() const { return object; }
};

TEST_F(TweensFacadeTest, HandlesStandForTheObjectTheyPointTo) {
  FakeTransform t;
  FakeRef ref{&t};
  Tweens::Scale(t, 2.0f, 1.0f);
  float v = 0.0f;
  // This tween animates a local float and takes its target through the handle. It then counts with
  // t's own tweens and ends when t is destroyed.
  Tween plain = Tweens::To<float>([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f).SetTarget(ref);
  EXPECT_EQ(plain.Target(), &t);
  EXPECT_EQ(Tweens::PlayingCount(ref), 2);
  t.Destroy();  // the handle carried the object's life token over
  EXPECT_FALSE(Tweens::IsTweening(ref));
  Run(1);
  EXPECT_EQ(v, 0.0f);
  EXPECT_FALSE(plain.IsActive());
  EXPECT_EQ(Tweens::Kill(FakeRef{}), 0);  // a dead handle matches nothing, untargeted tweens included
}

TEST_F(TweensFacadeTest, UpdateFromInsideACallbackIsRefused) {
  LogCapture log;
  float v = 0.0f;
  Tweens::To<float>([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f)
      .SetEase(Ease::Linear)
      .OnUpdate([&] { manager.Update(0.5f, 0.5f); });
  Run(1);
  EXPECT_FLOAT_EQ(v, 0.1f);
  EXPECT_EQ(log.Count(LogType::Warning), 1u);
}

TEST_F(TweensFacadeTest, WithoutABoundManagerCreatorsLogAndReturnDeadHandles) {
  Tweens::Bind(nullptr);
  LogCapture log;
  FakeTransform t;
  Tween tween = Tweens::Move(t, {1.0f, 1.0f, 1.0f}, 1.0f).SetEase(Ease::InSine).OnComplete([] {});
  Engine::Sequence s = Tweens::Sequence();
  // Both handles are dead here, so appending must do nothing and must not log a further error.
  s.Append(tween).AppendInterval(1.0f);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(Tweens::Kill(t), 0);
  EXPECT_FALSE(Tweens::IsTweening(t));
  // One error from Move and one from Sequence. The chained setters, the kill and the query add
  // none.
  EXPECT_EQ(log.Count(LogType::Error), 2u);
}

}  // namespace
}  // namespace Engine
