/*
 * Drives sequences frame by frame through a TweenManager and checks where the tweens, callbacks
 * and intervals inside them land on the shared timeline. A test builds its sequence first, then
 * calls Run, which advances 0.1 s a frame, so Run(5) moves the playhead by half a second. Results
 * are read from the Prop values and write counts, and from calls, the ordered list that Mark
 * callbacks append to. The later tests cover looping, seeking, killing by target, life tokens,
 * nesting and refused calls.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/LogCapture.h"
#include "engine/tween/TweenManager.h"
#include "tests/engine/tween/FloatTweenFixture.h"

namespace Engine {
namespace {

using TweenTestSupport::FakeLife;
using TweenTestSupport::Prop;

// Make hides the fixture's version to add the prop as target, which is what lets Kill, IsTweening
// and PlayingCount find a sequence by &prop.
class TweenSequenceTest : public TweenTestSupport::FloatTweenFixture {
 protected:
  // Sequence pieces are found by their target.
  Tween Make(Prop& prop, float end, float duration) {
    return FloatTweenFixture::Make(prop, end, duration).SetTarget(&prop);
  }
  // The callback keeps only the name pointer and this, so the name has to be a string literal or
  // live as long as the callback.
  Sequence::Callback Mark(const char* name) {
    return [this, name] { calls.push_back(name); };
  }

  std::vector<std::string> calls;
};

TEST_F(TweenSequenceTest, AppendJoinInsertPlaceTweensOnOneTimeline) {
  Prop a, b, c, d;
  Sequence s = manager.CreateSequence();
  s.Append(Make(a, 1.0f, 1.0f))           // 0 .. 1
      .Join(Make(b, 2.0f, 0.5f))          // 0 .. 0.5
      .Append(Make(c, 3.0f, 1.0f))        // 1 .. 2
      .Insert(0.5f, Make(d, 4.0f, 0.5f))  // 0.5 .. 1
      .OnComplete(Mark("done"));
  EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
  EXPECT_EQ(manager.ActiveCount(), 1);  // the nested tweens are the sequence's now
  Run(5);
  EXPECT_FLOAT_EQ(a.value, 0.5f);
  EXPECT_EQ(b.value, 2.0f);
  // c begins at 1.0, and a tween the playhead has not reached writes nothing, not even its start
  // value.
  EXPECT_EQ(c.writes, 0);
  EXPECT_EQ(d.writes, 1);  // started exactly at 0.5: shows its start value
  Run(5);
  EXPECT_EQ(a.value, 1.0f);
  EXPECT_EQ(d.value, 4.0f);
  // Ten steps of 0.1f need not add up to exactly 1.0f, so c may already have moved by a hair;
  // hence the tolerance.
  EXPECT_NEAR(c.value, 0.0f, 1e-5f);
  Run(5);
  EXPECT_FLOAT_EQ(c.value, 1.5f);
  EXPECT_TRUE(calls.empty());
  Run(5);
  EXPECT_EQ(c.value, 3.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"done"}));
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(TweenSequenceTest, NestedTweensReadTheirStartWhenThePlayheadReachesThem) {
  Prop p;
  Sequence s = manager.CreateSequence();
  // Both tweens move p. Had the second read its start when it was made, it would run from 0 to 0;
  // reading it late makes it run from 10 to 0. The delay takes up timeline, so the length is 1.0 +
  // 0.5 + 1.0.
  s.Append(Make(p, 10.0f, 1.0f)).Append(Make(p, 0.0f, 1.0f).SetDelay(0.5f));
  EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
  Run(15);  // the second one is still in its delay: nothing moves after the first
  EXPECT_FLOAT_EQ(p.value, 10.0f);
  Run(5);
  EXPECT_FLOAT_EQ(p.value, 5.0f);  // from 10, where the first ended
  Run(5);
  EXPECT_EQ(p.value, 0.0f);
}

TEST_F(TweenSequenceTest, CallbacksAndIntervalsFireOnceInTimeOrder) {
  Prop p;
  Sequence s = manager.CreateSequence();
  // Before the shift the tween ends at 0.5 and the interval at 1.0. PrependInterval moves what is
  // already placed by 0.2: "at 0" fires at 0.2, "tween done" and "after tween" at 0.7, "end" at
  // 1.2. Where times are equal, the tween's own OnComplete comes before the callback appended
  // after it, and the sequence's OnComplete comes last.
  s.InsertCallback(0.0f, Mark("at 0"))
      .Append(Make(p, 1.0f, 0.5f).OnComplete(Mark("tween done")))
      .AppendCallback(Mark("after tween"))
      .AppendInterval(0.5f)
      .AppendCallback(Mark("end"))
      .PrependInterval(0.2f)
      .OnStart(Mark("start"))
      .OnComplete(Mark("complete"));
  EXPECT_FLOAT_EQ(s.Duration(), 1.2f);
  Run(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"start"}));  // everything moved back by 0.2
  Run(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "at 0"}));
  Run(5);
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "at 0", "tween done", "after tween"}));
  Run(10);
  EXPECT_EQ(calls,
            (std::vector<std::string>{"start", "at 0", "tween done", "after tween", "end", "complete"}));
}

TEST_F(TweenSequenceTest, ACallbackAtTimeZeroFiresOnTheFirstUpdateEvenAtTimeScaleZero) {
  Sequence s = manager.CreateSequence();
  s.AppendCallback(Mark("now")).AppendInterval(1.0f);
  // A zero step does not move the playhead, yet it has to fire what sits at 0. The interval keeps
  // the sequence alive, so the frames after it can show that the callback does not fire again.
  manager.Update(0.0f, 0.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"now"}));
  Run(3);
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(TweenSequenceTest, RestartLoopsRewindAndReplayEverything) {
  Prop hand, point;
  int steps = 0;
  Sequence s = manager.CreateSequence();
  // A hold hint: hand shrinks, point grows, then both go back together after a pause.
  s.Append(Make(hand, 0.9f, 0.4f))
      .Append(Make(point, 1.5f, 0.4f))
      .Append(Make(hand, 1.0f, 0.2f).SetDelay(0.2f))
      .Join(Make(point, 1.0f, 0.2f).SetDelay(0.2f))
      .InsertCallback(0.0f, Mark("loop"))
      .SetLoops(3)
      .OnStepComplete([&] { ++steps; });
  // Setting the start values after building the sequence works because a tween reads its start
  // only when the playhead reaches it.
  hand.value = point.value = 1.0f;
  EXPECT_FLOAT_EQ(s.Duration(), 1.2f);
  Run(12);
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(hand.value, 1.0f);
  // This is 0.2 into the second loop, half-way through the 0.4 s shrink from 1.0 to 0.9, so 0.95.
  // Three frames later, at 0.5, point has done a quarter of its way from 1.0 to 1.5, so 1.125.
  Run(2);  // into the second loop: rewound, then replayed from the start values
  EXPECT_FLOAT_EQ(hand.value, 0.95f);
  EXPECT_EQ(point.value, 1.0f);
  Run(3);
  EXPECT_FLOAT_EQ(point.value, 1.125f);
  Run(40);
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(calls, (std::vector<std::string>{"loop", "loop", "loop"}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
  Prop a, b;
  int completed = 0;
  Sequence s = manager.CreateSequence();
  s.Append(Make(a, 10.0f, 1.0f))
      .Append(Make(b, 10.0f, 1.0f))
      .InsertCallback(1.0f, Mark("middle"))
      .SetLoops(2, LoopType::Yoyo)
      .OnComplete([&] { ++completed; });
  Run(15);
  EXPECT_FLOAT_EQ(b.value, 5.0f);
  // With a length of 2.0, elapsed 2.5 is timeline position 1.5 on the way back. Ten frames later
  // the position is 0.5: b is back at its start and a is half-way down.
  Run(10);  // turned around at 2.0: half a second back
  EXPECT_FLOAT_EQ(b.value, 5.0f);
  EXPECT_EQ(a.value, 10.0f);
  Run(10);
  EXPECT_EQ(b.value, 0.0f);
  EXPECT_FLOAT_EQ(a.value, 5.0f);
  Run(10);
  EXPECT_EQ(a.value, 0.0f);  // a yoyo of two loops ends where it began
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"middle", "middle"}));  // passed going out and coming back
}

TEST_F(TweenSequenceTest, EndlessSequenceCompletesAtTheEndOfItsLoopAndIsFoundByItsTweensTargets) {
  Prop hand;
  Sequence s = manager.CreateSequence();
  s.Append(Make(hand, 2.0f, 1.0f)).Append(Make(hand, 0.0f, 1.0f)).SetLoops(-1);
  // 5.5 s is 1.5 s into the third loop, where hand is on its way from 2 to 0.
  Run(55);
  EXPECT_TRUE(s.IsPlaying());
  EXPECT_TRUE(manager.IsTweening(&hand));
  // Two nested tweens share this target, but the sequence counts once, for playing and for
  // killing.
  EXPECT_EQ(manager.PlayingCount(&hand), 1);
  // The true asks for completion before the kill. An endless sequence has no final end, so it
  // jumps to the end of the current loop, where hand is 0.
  EXPECT_EQ(manager.Kill(&hand, true), 1);
  EXPECT_EQ(hand.value, 0.0f);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequenceTest, KillByTargetKillsTheWholeSequenceOnlyForItsOwnTargets) {
  Prop a, b, other;
  Sequence s = manager.CreateSequence();
  s.Append(Make(a, 1.0f, 1.0f)).Join(Make(b, 1.0f, 1.0f));
  Tween alone = Make(other, 1.0f, 1.0f);
  Run(2);
  EXPECT_EQ(manager.Kill(&other), 1);
  EXPECT_TRUE(s.IsActive());
  // b belongs to one nested tween, but killing by it ends the whole sequence, so a stops as well;
  // the write count taken below proves that.
  EXPECT_EQ(manager.Kill(&b), 1);
  EXPECT_FALSE(s.IsActive());
  EXPECT_FALSE(alone.IsActive());
  const int writes = a.writes;
  Run(3);
  EXPECT_EQ(a.writes, writes);
}

TEST_F(TweenSequenceTest, ANestedTweenWhoseTargetDiedIsSkippedAndTheRestPlaysOn) {
  Prop alive, dying;
  Sequence s = manager.CreateSequence();
  // The token sits on the nested tween, not on the sequence, so its death silences this tween
  // alone.
  s.Append(Make(alive, 1.0f, 1.0f)).Join(Make(dying, 1.0f, 1.0f).SetLifeToken(dying.LifeToken()));
  Run(3);
  dying.Destroy();
  const int writes = dying.writes;
  Run(10);
  EXPECT_EQ(dying.writes, writes);
  EXPECT_EQ(alive.value, 1.0f);

  // The sequence's own life ends everything, silently.
  FakeLife owner;
  Prop p;
  int callbacks = 0;
  Sequence owned = manager.CreateSequence();
  owned.Append(Make(p, 1.0f, 1.0f))
      .SetLifeToken(owner.LifeToken())
      .OnComplete([&] { ++callbacks; })
      .OnKill([&] { ++callbacks; });
  Run(2);
  owner.Destroy();
  // Two seconds would finish a 1 s tween, so p staying at 0.2 shows that the sequence stopped and
  // did not jump to its end. OnKill stays silent as well.
  Run(20);
  EXPECT_FALSE(owned.IsActive());
  EXPECT_EQ(callbacks, 0);
  EXPECT_FLOAT_EQ(p.value, 0.2f);
}

TEST_F(TweenSequenceTest, CompleteJumpsEveryPieceToItsEnd) {
  Prop a, b;
  Sequence s = manager.CreateSequence();
  s.Append(Make(a, 5.0f, 1.0f)).Append(Make(b, 7.0f, 1.0f).SetDelay(1.0f)).OnComplete(Mark("complete"));
  // At 0.3 the second tween has not been reached, and it still has to land on 7.
  Run(3);
  s.Complete();
  EXPECT_EQ(a.value, 5.0f);
  EXPECT_EQ(b.value, 7.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"complete"}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequenceTest, GotoAndRestartSeekAcrossLoopsBothWays) {
  Prop a, b;
  Sequence s = manager.CreateSequence();
  s.Append(Make(a, 10.0f, 1.0f)).Append(Make(b, 10.0f, 1.0f)).SetLoops(2).OnComplete(Mark("complete"));
  Run(1);
  // One loop is 2.0 long, so 2.5 is position 0.5 of the second loop, and b has to be rewound from
  // its first-loop end. Goto without the second argument leaves the sequence paused; Restart below
  // sets it playing again.
  s.Goto(2.5f);  // half-way through the first tween of the second loop
  EXPECT_FLOAT_EQ(a.value, 5.0f);
  EXPECT_EQ(b.value, 0.0f);
  EXPECT_FALSE(s.IsPlaying());
  s.Goto(1.5f);  // back into the first loop: the first tween is done, the second half-way
  EXPECT_EQ(a.value, 10.0f);
  EXPECT_FLOAT_EQ(b.value, 5.0f);
  EXPECT_EQ(s.CompletedLoops(), 0);
  s.Restart();
  EXPECT_EQ(a.value, 0.0f);
  EXPECT_EQ(b.value, 0.0f);
  EXPECT_TRUE(s.IsPlaying());
  Run(5);
  EXPECT_FLOAT_EQ(a.value, 5.0f);
  // 4.0 is the end of both loops, so this completes the sequence, fires OnComplete and makes it
  // inactive.
  s.Goto(4.0f, true);
  EXPECT_EQ(b.value, 10.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"complete"}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequenceTest, NestedSequencesAndRealTime) {
  Prop a, b;
  Sequence inner = manager.CreateSequence();
  inner.Append(Make(a, 1.0f, 0.5f)).Append(Make(b, 1.0f, 0.5f));
  Sequence outer = manager.CreateSequence();
  outer.AppendInterval(0.5f).Append(inner).SetLoops(2, LoopType::Yoyo).SetUpdate(true);
  EXPECT_FLOAT_EQ(outer.Duration(), 1.5f);
  // The first argument of Update is scaled time and the second real time; SetUpdate(true) on the
  // outer sequence also governs the inner one. At 1.2 the inner sequence is at 0.7, so b is 0.2
  // into its 0.5 s and stands at 0.4.
  for (int i = 0; i < 12; ++i) manager.Update(0.0f, 0.1f);  // time scale 0: real time drives it
  EXPECT_EQ(a.value, 1.0f);
  EXPECT_FLOAT_EQ(b.value, 0.4f);
  for (int i = 0; i < 8; ++i) manager.Update(0.0f, 0.1f);  // 2.0: half a second back
  EXPECT_EQ(b.value, 0.0f);
  EXPECT_EQ(a.value, 1.0f);
  for (int i = 0; i < 10; ++i) manager.Update(0.0f, 0.1f);
  EXPECT_EQ(a.value, 0.0f);
  EXPECT_FALSE(outer.IsActive());
}

TEST_F(TweenSequenceTest, MisuseIsRefusedWithAWarning) {
  LogCapture log;
  Prop p;
  Tween started = Make(p, 1.0f, 1.0f);
  Run(1);
  Sequence s = manager.CreateSequence();  // an empty sequence would complete on its first update
  s.Append(started);                      // already playing on its own
  EXPECT_FALSE(started.IsNested());
  Tween nested = Make(p, 2.0f, 1.0f).SetLoops(-1).SetSpeedBased();
  s.Append(nested);
  EXPECT_TRUE(nested.IsNested());
  EXPECT_FLOAT_EQ(s.Duration(), 1.0f);  // endless and speed-based were reset inside
  s.Append(s);
  Sequence other = manager.CreateSequence();
  other.Append(nested);  // already in a sequence
  nested.Kill();         // the sequence owns it
  EXPECT_TRUE(nested.IsActive());
  // One frame is enough to start the sequence, which closes it to further tweens.
  Run(1);
  s.Append(Make(p, 3.0f, 1.0f));  // too late: the sequence has started
  s.SetEase(Ease::InBack);
  // Six calls above are misuse: appending a playing tween, the sequence to itself and a tween
  // already nested, killing a nested tween, appending after the start and SetEase. More warnings
  // than that are allowed, errors are not.
  EXPECT_GE(log.Count(LogType::Warning), 6u);
  EXPECT_EQ(log.Count(LogType::Error), 0u);
}

TEST_F(TweenSequenceTest, AThrowingCallbackKillsTheSequenceAndIsLogged) {
  LogCapture log;
  Prop p;
  Sequence s = manager.CreateSequence();
  s.Append(Make(p, 1.0f, 1.0f)).InsertCallback(0.5f, [] { throw std::runtime_error("boom"); }).SetId("seq");
  // Passes the callback at 0.5. The exception must not escape Update, or the test would fail here.
  Run(6);
  EXPECT_FALSE(s.IsActive());
  EXPECT_TRUE(log.Contains("sequence #"));
  EXPECT_TRUE(log.Contains("boom"));
  const int writes = p.writes;
  Run(3);
  EXPECT_EQ(p.writes, writes);
}

}  // namespace
}  // namespace Engine
