/*
 * Checks that tweens survive awkward use: callbacks that kill, replace or create tweens while an
 * update is running, targets that die, setters and callbacks that throw, and handles that outlive
 * what they refer to. Tests build tweens on small property objects, step the fixture's manager
 * frame by frame, then compare values, callback counts and the manager's own counts. The expected
 * values rest on frames of a tenth of a second and linear progress, so a one-second tween to 10
 * gains 1 per frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/LogCapture.h"
#include "engine/tween/TweenManager.h"
#include "tests/engine/tween/FloatTweenFixture.h"

namespace Engine {
namespace {

using TweenTestSupport::Prop;

class TweenSafetyTest : public TweenTestSupport::FloatTweenFixture {};

TEST_F(TweenSafetyTest, ACallbackMayKillItsOwnTween) {
  Prop p;
  int killed = 0;
  // Declared before it is assigned because the callback captures it by reference. The callback
  // first runs inside Run, when the handle is already set.
  Tween tween;
  tween = Make(p, 10.0f, 1.0f).OnUpdate([&] {
    ++p.callbacks;
    if (p.value >= 3.0f) tween.Kill();
  });
  tween.OnKill([&] { ++killed; });
  // Ten frames would finish the tween, but the third update reaches 3 and kills it, so the value
  // stays there and the other seven frames do nothing.
  Run(10);
  EXPECT_EQ(p.callbacks, 3);
  EXPECT_FLOAT_EQ(p.value, 3.0f);
  EXPECT_EQ(killed, 1);
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenSafetyTest, KillAndCompleteFromInsideOnCompleteRunNothingTwice) {
  Prop p;
  int completed = 0;
  int killed = 0;
  Tween tween;
  tween = Make(p, 10.0f, 0.2f)
              .OnComplete([&] {
                ++completed;
                // The tween is already completing here, so both calls re-enter it. Neither may run
                // OnComplete again, and the kill must still be reported once.
                tween.Complete();
                tween.Kill(true);
              })
              .OnKill([&] { ++killed; });
  Run(5);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(killed, 1);
}

TEST_F(TweenSafetyTest, ACallbackMayReplaceItsOwnCallback) {
  Prop p;
  std::vector<int> calls;
  Tween tween = Make(p, 10.0f, 1.0f);
  // Captures the handle by value, so the callback owns a copy. The callable being replaced is the
  // one now executing, so it has to stay alive until it returns; the new one takes over on the
  // next update, giving 1, 2, 2.
  tween.OnUpdate([&, tween]() mutable {
    calls.push_back(1);
    tween.OnUpdate([&] { calls.push_back(2); });
  });
  Run(3);
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

TEST_F(TweenSafetyTest, TweensCreatedDuringUpdateStartOnTheNextUpdate) {
  Prop first;
  Prop second;
  // The first tween lasts one frame, so its completion creates the second in the middle of an
  // update. The new tween must wait for the next frame rather than receive a step from the current
  // one.
  Make(first, 1.0f, 0.1f).OnComplete([&] { Make(second, 10.0f, 1.0f); });
  Run(1);
  EXPECT_EQ(first.value, 1.0f);
  EXPECT_EQ(second.writes, 0);
  Run(1);
  EXPECT_FLOAT_EQ(second.value, 1.0f);
}

TEST_F(TweenSafetyTest, KillByTargetFromACallbackHitsOnlyThatTarget) {
  Prop a;
  Prop b;
  Prop untargeted;
  Prop laterSameTarget;
  // Four tweens share the manager: two on target a, one on b and one with no target. In the second
  // frame the first reaches 2 and kills by target a, itself included, while the manager is still
  // walking its tweens.
  Make(a, 10.0f, 1.0f).SetTarget(&a).OnUpdate([&] {
    if (a.value >= 2.0f) manager.Kill(&a);
  });
  Make(b, 10.0f, 1.0f).SetTarget(&b);
  Make(untargeted, 10.0f, 1.0f);
  Make(laterSameTarget, 10.0f, 1.0f).SetTarget(&a);  // after the killer in update order
  Run(2);
  EXPECT_FLOAT_EQ(a.value, 2.0f);
  EXPECT_FLOAT_EQ(laterSameTarget.value, 1.0f);  // killed before its turn in that frame
  EXPECT_FALSE(manager.IsTweening(&a));
  Run(3);
  EXPECT_FLOAT_EQ(b.value, 5.0f);
  EXPECT_FLOAT_EQ(untargeted.value, 5.0f);
  EXPECT_EQ(manager.PlayingCount(&b), 1);
  EXPECT_EQ(manager.Kill(nullptr), 0);  // a null target is not "every untargeted tween"
  // Left over are the tween on b and the untargeted one; both tweens on a are gone.
  EXPECT_EQ(manager.ActiveCount(), 2);
}

TEST_F(TweenSafetyTest, ByTargetQueriesAndCompletion) {
  Prop a;
  Prop b;
  std::vector<std::string> calls;
  Make(a, 10.0f, 1.0f).SetTarget(&a).OnComplete([&] { calls.push_back("a1"); });
  // Still waiting out its delay when Complete is called. A delayed tween counts as playing and is
  // completed with the rest, in creation order.
  Make(a, 10.0f, 1.0f).SetTarget(&a).SetDelay(5.0f).OnComplete([&] { calls.push_back("a2"); });
  Tween paused = Make(b, 4.0f, 1.0f).SetTarget(&b);
  paused.Pause();
  EXPECT_TRUE(manager.IsTweening(&a));
  EXPECT_EQ(manager.PlayingCount(&a), 2);
  // A paused tween is not counted as playing, yet IsTweening still reports it.
  EXPECT_EQ(manager.PlayingCount(&b), 0);
  EXPECT_TRUE(manager.IsTweening(&b));
  EXPECT_EQ(manager.Complete(&a), 2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "a2"}));
  EXPECT_EQ(a.value, 10.0f);
  EXPECT_FALSE(manager.IsTweening(&a));
  // Completion reaches the paused tween too, so b lands on 4.
  EXPECT_EQ(manager.KillAll(true), 1);
  EXPECT_EQ(b.value, 4.0f);
  EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(TweenSafetyTest, KillByTargetWithCompleteRunsCallbacksThatStartNewTweens) {
  Prop a;
  Tween replacement;
  Make(a, 10.0f, 1.0f).SetTarget(&a).OnComplete([&] { replacement = Make(a, 0.0f, 1.0f).SetTarget(&a); });
  // The count covers the tween that existed when the call began. The replacement made by its
  // callback must be neither counted nor killed, and then runs from 10 back towards 0, reaching 5
  // after five frames.
  EXPECT_EQ(manager.Kill(&a, true), 1);
  EXPECT_EQ(a.value, 10.0f);
  EXPECT_TRUE(replacement.IsActive());  // created by the callback, after the kill had begun
  Run(5);
  EXPECT_FLOAT_EQ(a.value, 5.0f);
}

TEST_F(TweenSafetyTest, ADestroyedTargetStopsItsTweensSilently) {
  Prop p;
  int callbacks = 0;
  // The token passed with the target ties the tween to the object's life. Once it expires the
  // tween ends with no write and no callback, OnKill included.
  Tween tween = Make(p, 10.0f, 1.0f)
                    .SetTarget(&p, p.LifeToken())
                    .OnUpdate([&] { ++callbacks; })
                    .OnComplete([&] { ++callbacks; })
                    .OnKill([&] { ++callbacks; });
  Run(2);
  const int writes = p.writes;
  const int calls = callbacks;
  p.Destroy();
  // Holds before any update has run, so the query checks the token itself.
  EXPECT_FALSE(manager.IsTweening(&p));
  Run(1);
  EXPECT_EQ(p.writes, writes);
  EXPECT_EQ(callbacks, calls);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(manager.ActiveCount(), 0);

  // Completing by target after the death does not write to the dead object either.
  Prop q;
  Make(q, 10.0f, 1.0f).SetTarget(&q, q.LifeToken()).OnComplete([&] { ++callbacks; });
  q.Destroy();
  // The tween is still counted as killed although neither its setter nor its OnComplete may run.
  EXPECT_EQ(manager.Kill(&q, true), 1);
  EXPECT_EQ(q.writes, 0);
  EXPECT_EQ(callbacks, calls);
}

TEST_F(TweenSafetyTest, AnExceptionIsLoggedKillsThatTweenAndTheFrameGoesOn) {
  LogCapture log;
  Prop before;
  Prop after;
  Make(before, 10.0f, 1.0f);
  int killed = 0;
  Tween thrower = manager
                      .To<float>([] { return 0.0f; },
                                 [](float v) {
                                   // Passes the first frame at 0.1 and throws on the second at
                                   // 0.2, so the failure comes in the middle of a running tween.
                                   if (v > 0.15f) throw std::runtime_error("setter broke");
                                 },
                                 1.0f, 1.0f)
                      .SetId("bad")
                      .SetTarget(&killed)
                      .OnKill([&] { ++killed; });
  Make(after, 10.0f, 1.0f).OnComplete([] { throw std::logic_error("complete broke"); });
  Run(2);
  EXPECT_FALSE(thrower.IsActive());
  EXPECT_EQ(killed, 0);  // killed by the failure, not by a Kill call
  // A fatal assertion, because the next line indexes the first entry.
  ASSERT_EQ(log.Count(LogType::Error), 1u);
  const std::string line = log.Texts(LogType::Error)[0];
  EXPECT_NE(line.find("\"bad\""), std::string::npos) << line;
  EXPECT_NE(line.find("target 0x"), std::string::npos) << line;
  EXPECT_NE(line.find("setter broke"), std::string::npos) << line;
  EXPECT_FLOAT_EQ(after.value, 2.0f);  // updated after the failure in the same frame
  // Twelve frames in total take both remaining tweens past their end; the one whose OnComplete
  // throws is logged and removed as well.
  Run(10);
  EXPECT_EQ(before.value, 10.0f);
  EXPECT_TRUE(log.Contains("complete broke"));
  EXPECT_EQ(manager.ActiveCount(), 0);

  // A throwing callback run from outside Update is caught the same way.
  Make(before, 0.0f, 1.0f).OnKill([] { throw 42; });
  manager.KillAll();
  EXPECT_TRUE(log.Contains("unknown exception"));
}

TEST_F(TweenSafetyTest, DeadHandlesNeverReachARecycledSlot) {
  Prop p;
  Prop q;
  Tween old = Make(p, 10.0f, 1.0f);
  old.Kill();
  Tween fresh = Make(q, 10.0f, 1.0f);  // reuses the slot
  // These calls go through a handle whose tween is gone while its slot holds another. They must do
  // nothing, or the new tween would be paused, killed or given extra loops.
  old.Pause();
  old.Kill();
  old.SetLoops(5);
  EXPECT_FALSE(old.IsActive());
  EXPECT_FALSE(old == fresh);
  Run(5);
  EXPECT_FLOAT_EQ(q.value, 5.0f);
  EXPECT_TRUE(fresh.IsPlaying());
}

TEST_F(TweenSafetyTest, HandlesOutliveTheirManager) {
  Tween tween;
  {
    // Destroyed at the end of this block while the outer handle remains. The handle must notice
    // and treat later calls as no-ops, chained ones included, instead of reaching into the dead
    // manager.
    TweenManager scoped;
    float v = 0.0f;
    tween = scoped.To<float>([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
    EXPECT_TRUE(tween.IsActive());
  }
  EXPECT_FALSE(tween.IsActive());
  tween.Kill(true);
  tween.SetDelay(1.0f).Restart();
}

TEST_F(TweenSafetyTest, ThePoolGrowsAndReusesItsSlots) {
  // Sized once and not resized, so the elements stay at the same addresses while tweens write to
  // them.
  std::vector<Prop> props(700);
  for (int round = 0; round < 3; ++round) {
    for (Prop& p : props) Make(p, 1.0f, 0.2f);
    EXPECT_EQ(manager.ActiveCount(), 700);
    // Two frames cover the 0.2 seconds, so all 700 slots are free again before the next round asks
    // for as many.
    Run(2);
    EXPECT_EQ(manager.ActiveCount(), 0);
  }
  for (const Prop& p : props) EXPECT_EQ(p.value, 1.0f);
}

}  // namespace
}  // namespace Engine
