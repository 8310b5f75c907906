/*
 * Pins down how a single tween behaves over time: when its start value is read, how easing,
 * delays, loops and speed shape the value, in which order callbacks fire, and what the playback
 * controls do. The fixture owns a manager and one float; tweens read and write that float through
 * lambdas, and tests advance time by calling Update with chosen steps. Tests needing a second
 * value or a fresh manager create their own. Exact comparisons mark values that must land
 * precisely, while near comparisons allow for the error of summed float steps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/log/LogCapture.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenManager.h"

namespace Engine {
namespace {

class TweenTest : public ::testing::Test {
 protected:
  // Animates the fixture's value with the default ease, so tests that expect linear numbers must
  // set Ease::Linear themselves. The setter also counts its calls, which lets a test prove that
  // nothing was written.
  Tween Make(float end, float duration) {
    return manager.To<float>([this] { return value; },
                             [this](float v) {
                               value = v;
                               ++writes;
                             },
                             end, duration);
  }
  // Frames of `dt` seconds, scaled and unscaled alike.
  void Run(int frames, float dt) {
    for (int i = 0; i < frames; ++i) manager.Update(dt, dt);
  }

  TweenManager manager;
  float value = 0.0f;
  int writes = 0;
};

TEST_F(TweenTest, ReachesItsEndExactlyCompletesOnceAndDies) {
  int completed = 0;
  int killed = 0;
  Tween tween = Make(10.0f, 0.3f).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
  EXPECT_TRUE(tween.IsActive());
  Run(2, 0.1f);
  EXPECT_TRUE(tween.IsPlaying());
  EXPECT_EQ(completed, 0);
  Run(1, 0.1f);  // 0.1f three times falls a hair short of 0.3f; it still counts as the end
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(killed, 1);
  EXPECT_FALSE(tween.IsActive());
  // Extra frames after the end show that completion does not fire again.
  Run(3, 0.1f);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndSetEaseReplacesIt) {
  float linear = 0.0f;
  float custom = 0.0f;
  Make(10.0f, 1.0f);
  manager.To<float>([] { return 0.0f; }, [&](float v) { linear = v; }, 10.0f, 1.0f).SetEase(Ease::Linear);
  manager.To<float>([] { return 0.0f; }, [&](float v) { custom = v; }, 10.0f, 1.0f).SetEase([](float t) {
    return t * t * t;
  });
  Run(5, 0.1f);
  // Halfway through, OutQuad gives 1 - 0.5 * 0.5 = 0.75, hence 7.5. The custom cube gives 0.125,
  // hence 1.25.
  EXPECT_FLOAT_EQ(value, 7.5f);
  EXPECT_FLOAT_EQ(linear, 5.0f);
  EXPECT_FLOAT_EQ(custom, 1.25f);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
  int started = 0;
  Make(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { ++started; });
  Run(3, 0.1f);
  EXPECT_EQ(writes, 0);  // nothing is touched during the delay
  EXPECT_EQ(started, 0);
  value = 4.0f;  // moved by someone else before the tween starts
  Run(2, 0.1f);  // the delay ends exactly here: the tween starts at 4
  EXPECT_EQ(started, 1);
  EXPECT_FLOAT_EQ(value, 4.0f);
  Run(5, 0.1f);
  // Half of the remaining distance from the late start: 4 + (10 - 4) * 0.5 = 7. A start read at
  // creation would give 5 instead.
  EXPECT_FLOAT_EQ(value, 7.0f);
  Run(5, 0.1f);
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(started, 1);
}

TEST_F(TweenTest, StartValueIsReadOnTheFirstUpdateNotAtCreation) {
  Make(10.0f, 1.0f).SetEase(Ease::Linear);
  value = 6.0f;
  Run(5, 0.1f);
  // The start is 6, set after creation, so halfway to 10 is 8.
  EXPECT_FLOAT_EQ(value, 8.0f);
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
  value = 3.0f;
  // The end is worked out from the start value: 3 + 2 = 5.
  Make(2.0f, 1.0f).SetRelative();
  Run(10, 0.1f);
  EXPECT_EQ(value, 5.0f);
}

TEST_F(TweenTest, SetFromJumpsAtOnceAndStartsThere) {
  value = 1.0f;
  // SetFrom writes 4 immediately, even though a one-second delay is pending.
  Tween tween = Make(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(1.0f).SetFrom(4.0f);
  EXPECT_EQ(value, 4.0f);
  // One second of delay and half a second of movement: halfway from 4 to 10 is 7.
  Run(15, 0.1f);
  EXPECT_FLOAT_EQ(value, 7.0f);
  LogCapture log;
  tween.SetFrom(2.0f);  // too late: it has started
  EXPECT_EQ(log.Count(LogType::Warning), 1u);
  Tween wrongType = Make(1.0f, 1.0f);
  // The literal is an int while the tween animates a float, so the call is refused with a log
  // entry rather than converted.
  wrongType.SetFrom(2);
  EXPECT_TRUE(log.Contains("value type"));
}

TEST_F(TweenTest, LoopTypes) {
  // One row for each loop setup, with the value expected 1.5 seconds in and after the last loop.
  // Incremental adds the full distance per loop, so halfway through the second loop it stands at
  // 10 + 5 = 15, and three loops end at 30. Yoyo ends at the start after an even number of loops
  // and at the end value after an odd one.
  struct Case {
    LoopType type;
    int loops;
    float atHalfOfSecondLoop;
    float end;
  } cases[] = {
      {LoopType::Restart, 2, 5.0f, 10.0f},
      {LoopType::Yoyo, 2, 5.0f, 0.0f},  // back where it began
      {LoopType::Yoyo, 3, 5.0f, 10.0f},
      {LoopType::Incremental, 3, 15.0f, 30.0f},
  };
  for (const Case& c : cases) {
    // Labels a failure with the loop type times ten plus the loop count, so the failing row can be
    // told apart.
    SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.loops);
    // A new manager for each row keeps the cases from affecting one another.
    TweenManager local;
    float v = 0.0f;
    int steps = 0;
    int completed = 0;
    local.To<float>([&] { return v; }, [&](float x) { v = x; }, 10.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(c.loops, c.type)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completed; });
    for (int i = 0; i < 15; ++i) local.Update(0.1f, 0.1f);
    EXPECT_NEAR(v, c.atHalfOfSecondLoop, 1e-4f);
    EXPECT_EQ(steps, 1);
    // Brings the total to 5.5 seconds, past the longest row of 3 seconds. Further frames must add
    // no steps and no second completion.
    for (int i = 0; i < 40; ++i) local.Update(0.1f, 0.1f);
    EXPECT_EQ(v, c.end);
    EXPECT_EQ(steps, c.loops);
    EXPECT_EQ(completed, 1);
  }
}

TEST_F(TweenTest, YoyoPlaysTheEaseBackwardsInTime) {
  Make(10.0f, 1.0f).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
  Run(13, 0.1f);  // 0.3 s into the way back: the forward curve at 0.7
  // Progress runs down from 1, so 1.3 seconds means 0.7, and InQuad gives 0.49. Easing the return
  // trip afresh would give 10 * (1 - 0.09) = 9.1.
  EXPECT_NEAR(value, 10.0f * 0.49f, 1e-4f);
}

TEST_F(TweenTest, TimeOvershootCarriesIntoTheNextLoops) {
  int steps = 0;
  int completed = 0;
  Make(10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(3).OnStepComplete([&] { ++steps; }).OnComplete([&] {
    ++completed;
  });
  // A single step crosses the first loop's end and leaves 0.25 seconds for the second, so the
  // value is 2.5 and not 0.
  Run(1, 1.25f);
  EXPECT_NEAR(value, 2.5f, 1e-5f);
  EXPECT_EQ(steps, 1);
  Run(1, 5.0f);  // past every remaining loop in one frame
  EXPECT_EQ(value, 10.0f);
  // The second jump crosses the two remaining loop ends, and OnStepComplete fires for both
  // although only one frame has run.
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
  int steps = 0;
  bool completed = false;
  Tween tween =
      Make(10.0f, 0.5f).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++steps; }).OnComplete([&] {
        completed = true;
      });
  Run(100, 0.1f);
  EXPECT_TRUE(tween.IsPlaying());
  // Ten seconds of half-second loops make 20 steps, and the twentieth has just ended.
  EXPECT_EQ(steps, 20);
  EXPECT_FALSE(completed);
  EXPECT_TRUE(std::isinf(tween.Duration(true)));
  // Complete ends the loop it is in: the 21st goes forwards, so it ends at 10.
  Run(1, 0.2f);
  tween.Complete();
  EXPECT_EQ(value, 10.0f);
  EXPECT_TRUE(completed);
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, ZeroDurationCompletesOnItsFirstUpdate) {
  std::vector<std::string> calls;
  Make(7.0f, 0.0f)
      .OnStart([&] { calls.push_back("start"); })
      .OnUpdate([&] { calls.push_back("update"); })
      .OnStepComplete([&] { calls.push_back("step"); })
      .OnComplete([&] { calls.push_back("complete"); })
      .OnKill([&] { calls.push_back("kill"); });
  Make(3.0f, 0.0f).SetLoops(-1);  // endless and empty: plays once instead of spinning
  EXPECT_EQ(value, 0.0f);
  // The first update carries no time at all, yet both tweens finish. They run in creation order:
  // the first leaves 7, the second then takes the value to 3.
  Run(1, 0.0f);  // even at time scale 0
  EXPECT_EQ(value, 3.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "update", "step", "complete", "kill"}));
  EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(TweenTest, CallbackOrderOverAWholeTween) {
  std::vector<std::string> calls;
  Make(1.0f, 0.2f)
      .SetLoops(2)
      .OnStart([&] { calls.push_back("start"); })
      .OnUpdate([&] { calls.push_back("update"); })
      .OnStepComplete([&] { calls.push_back("step"); })
      .OnComplete([&] { calls.push_back("complete"); })
      .OnKill([&] { calls.push_back("kill"); });
  Run(4, 0.1f);
  // OnStart fires once rather than per loop. In a frame that ends a loop the update comes before
  // the step, and after the last loop OnComplete precedes OnKill.
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "update", "update", "step", "update", "update", "step",
                                             "complete", "kill"}));
}

TEST_F(TweenTest, SpeedBasedDurationIsDistanceOverSpeed) {
  value = 2.0f;
  // With SetSpeedBased the second argument means units per second. The distance of 10 at speed 5
  // gives a duration of 2 seconds, known once the start value has been read.
  Tween tween = Make(12.0f, 5.0f).SetSpeedBased().SetEase(Ease::Linear);
  Run(10, 0.1f);
  EXPECT_FLOAT_EQ(tween.Duration(), 2.0f);
  EXPECT_FLOAT_EQ(value, 7.0f);
  Run(10, 0.1f);
  EXPECT_EQ(value, 12.0f);
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, ScaledTweensStandStillAtTimeScaleZeroRealTimeOnesRunOn) {
  float real = 0.0f;
  Make(10.0f, 1.0f).SetEase(Ease::Linear);
  manager.To<float>([&] { return real; }, [&](float v) { real = v; }, 10.0f, 1.0f)
      .SetEase(Ease::Linear)
      .SetUpdate(true);
  // The first argument is scaled time and the second real time. SetUpdate(true) makes a tween
  // follow the second, so it moves while the other stands still.
  for (int i = 0; i < 5; ++i) manager.Update(0.0f, 0.1f);
  EXPECT_EQ(value, 0.0f);
  EXPECT_FLOAT_EQ(real, 5.0f);
  for (int i = 0; i < 5; ++i) manager.Update(0.05f, 0.1f);  // time scale 0.5
  // Five scaled steps of 0.05 make 0.25 seconds, hence 2.5. The real-time tween has had ten steps
  // of 0.1 and is finished.
  EXPECT_FLOAT_EQ(value, 2.5f);
  EXPECT_EQ(real, 10.0f);
}

TEST_F(TweenTest, KillKeepsTheValueKillCompleteJumpsToTheEnd) {
  std::vector<std::string> calls;
  Tween a =
      Make(10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { calls.push_back("a complete"); }).OnKill([&] {
        calls.push_back("a kill");
      });
  Run(5, 0.1f);
  // A plain kill skips OnComplete and leaves the value where it was; OnKill still fires.
  a.Kill();
  EXPECT_FLOAT_EQ(value, 5.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"a kill"}));
  EXPECT_FALSE(a.IsActive());
  a.Kill(true);  // dead handle: nothing
  EXPECT_EQ(calls.size(), 1u);

  calls.clear();
  Tween b = Make(20.0f, 1.0f).OnComplete([&] { calls.push_back("b complete"); }).OnKill([&] {
    calls.push_back("b kill");
  });
  Run(2, 0.1f);
  // Completing first means the value jumps to 20 and OnComplete runs before OnKill.
  b.Kill(true);
  EXPECT_EQ(value, 20.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"b complete", "b kill"}));
}

TEST_F(TweenTest, CompleteBeforeTheStartStillStartsThenEnds) {
  std::vector<std::string> calls;
  Tween tween = Make(10.0f, 1.0f).SetDelay(2.0f).OnStart([&] { calls.push_back("start"); }).OnComplete([&] {
    calls.push_back("complete");
  });
  // The delay has not passed, so the start has to be made up for: OnStart fires first, then the
  // value jumps and OnComplete follows.
  tween.Complete();
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "complete"}));
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, PausePlayRestartGoto) {
  Tween tween = Make(10.0f, 1.0f).SetEase(Ease::Linear);
  Run(3, 0.1f);
  tween.Pause();
  EXPECT_FALSE(tween.IsPlaying());
  Run(5, 0.1f);
  EXPECT_FLOAT_EQ(value, 3.0f);
  tween.Play();
  Run(2, 0.1f);
  EXPECT_FLOAT_EQ(value, 5.0f);
  // Elapsed is 0.5 after ten frames, because the five paused ones do not count.
  EXPECT_FLOAT_EQ(tween.Elapsed(), 0.5f);

  tween.Restart();
  EXPECT_EQ(value, 0.0f);  // back to the start value read when it first started
  Run(4, 0.1f);
  EXPECT_FLOAT_EQ(value, 4.0f);

  // Writes the value for that time at once, without waiting for an update.
  tween.Goto(0.75f);
  EXPECT_FLOAT_EQ(value, 7.5f);
  EXPECT_FALSE(tween.IsPlaying());  // Goto pauses unless asked to play
  Run(3, 0.1f);
  EXPECT_FLOAT_EQ(value, 7.5f);

  int completed = 0;
  tween.OnComplete([&] { ++completed; });
  // Jumping to the end counts as finishing, even on a paused tween: OnComplete fires and the tween
  // dies.
  tween.Goto(1.0f);
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, RestartWithDelayWaitsAgainWithoutTouchingTheValue) {
  Tween tween = Make(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
  Run(10, 0.1f);
  EXPECT_FLOAT_EQ(value, 5.0f);
  // Restart puts the value back to its start at once and then waits out the delay again. Four
  // frames stay inside the 0.5 seconds, so no write may happen until it has passed.
  tween.Restart();
  EXPECT_EQ(value, 0.0f);
  int before = writes;
  Run(4, 0.1f);
  EXPECT_EQ(writes, before);
  Run(6, 0.1f);
  EXPECT_FLOAT_EQ(value, 5.0f);
}

TEST_F(TweenTest, AutoKillOffKeepsACompletedTweenForReplay) {
  int completed = 0;
  Tween tween = Make(10.0f, 0.5f).SetAutoKill(false).OnComplete([&] { ++completed; });
  // Twice the duration: the tween stops at its end and stays active but not playing, with one
  // completion. Restart then replays it, and completion fires a second time.
  Run(10, 0.1f);
  EXPECT_TRUE(tween.IsActive());
  EXPECT_TRUE(tween.IsComplete());
  EXPECT_FALSE(tween.IsPlaying());
  EXPECT_EQ(completed, 1);
  tween.Restart();
  EXPECT_EQ(value, 0.0f);
  Run(5, 0.1f);
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(completed, 2);
  tween.Kill();
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, SnappingAndIntegerTweensGiveWholeNumbers) {
  Make(10.0f, 1.0f).SetEase(Ease::Linear).SetSnapping();
  std::vector<int> counts;
  // Counts down from 1500 to 0 in integers, recording the values handed to the callback.
  manager.Value<int>(1500, 0, 1.0f, [&](int v) { counts.push_back(v); }).SetEase(Ease::OutCubic);
  Run(3, 0.09f);
  EXPECT_EQ(value, 3.0f);  // 2.7 rounded
  // Goes well past one second, so both tweens finish on their exact ends.
  Run(20, 0.09f);
  EXPECT_EQ(value, 10.0f);
  ASSERT_FALSE(counts.empty());
  EXPECT_EQ(counts.back(), 0);
  const double eased = Easing::Evaluate(Ease::OutCubic, 0.09f);
  // The first recorded value comes from the 0.09 second frame. OutCubic gives 1 - 0.91 cubed,
  // about 0.2464, so the count is 1130.36, rounded to the nearest whole number, 1130.
  EXPECT_EQ(counts.front(), static_cast<int>(std::nearbyint(1500.0 - 1500.0 * eased)));
}

TEST_F(TweenTest, QueriesOnLiveAndDeadHandles) {
  Tween tween = Make(1.0f, 0.4f).SetLoops(3).SetDelay(0.2f).SetTarget(&value).SetId("fade");
  EXPECT_FLOAT_EQ(tween.Duration(), 0.4f);
  // Passing true includes the loops, 3 * 0.4, but leaves out the delay.
  EXPECT_NEAR(tween.Duration(true), 1.2f, 1e-6f);
  EXPECT_FLOAT_EQ(tween.Delay(), 0.2f);
  EXPECT_EQ(tween.Target(), &value);
  Run(9, 0.1f);  // 0.7 s after the delay
  EXPECT_NEAR(tween.Elapsed(), 0.7f, 1e-5f);
  // Without the loops, 0.7 seconds is one full loop of 0.4 plus 0.3 into the second.
  EXPECT_NEAR(tween.Elapsed(false), 0.3f, 1e-5f);
  EXPECT_EQ(tween.CompletedLoops(), 1);
  EXPECT_EQ(manager.KillById("fade"), 1);

  // A default-made handle belongs to no tween. Setters must still chain on it, getters return
  // zero, and controls do nothing.
  Tween dead;
  EXPECT_FALSE(dead.IsActive());
  EXPECT_EQ(dead.Duration(), 0.0f);
  dead.SetEase(Ease::InBack).SetLoops(3).OnComplete([] {}).Kill(true);
  dead.Restart();
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(tween.Target(), nullptr);
}

}  // namespace
}  // namespace Engine
