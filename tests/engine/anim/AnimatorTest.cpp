/*
 * Builds animator controllers in code, plays them in an AnimatorWorld and checks the current
 * state, its normalized time, the pending triggers and the order of behaviour callbacks. The
 * controller holds the shared definition, while each animator keeps its own state, time, triggers
 * and behaviours. SetTrigger and Play only leave a request, which the next world Step carries out,
 * so the tests step between a request and its check. A frame takes a due transition first and then
 * advances the time, so a state entered in a quarter-second frame already stands at 0.25 when its
 * length and speeds are 1.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/log/LogCapture.h"
#include "tests/engine/anim/AnimTestSupport.h"

namespace {

using Engine::Animator;
using Engine::AnimatorController;
using EngineTest::AnimatorWorld;
using EngineTest::JournalBehaviour;
using Journal = std::vector<std::string>;

// A chain A -> B -> C with a different trigger for each link. No default state is set, so an
// animator starts in A, the first one added.
class AnimatorTriggerTest : public ::testing::Test {
 protected:
  AnimatorTriggerTest() {
    controller->AddState("A");
    controller->AddState("B");
    controller->AddState("C");
    controller->AddTransition("A", "B", "Go");
    controller->AddTransition("B", "C", "Hit");
  }
  std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>("Triggers");
  AnimatorWorld world;
};

TEST_F(AnimatorTriggerTest, TransitionConsumesItsTriggerAndExitTimeBringsTheStateBack) {
  auto c = std::make_shared<AnimatorController>("Punch");
  c->AddState("Idle", 1.0f, true);
  c->AddState("Punch", 1.0f);
  c->AddTransition("Idle", "Punch", "Punch");
  // With no trigger name, the transition fires on time alone, once Punch has played to its full
  // length.
  c->AddTransition("Punch", "Idle", "", 1.0f);
  Animator& animator = world.MakeAnimator(c);
  animator.SetTrigger("Punch");
  EXPECT_TRUE(animator.IsTriggerSet("Punch"));

  world.Step();  // enters Idle, fires at once
  EXPECT_EQ(animator.CurrentStateName(), "Punch");
  EXPECT_FALSE(animator.IsTriggerSet("Punch"));
  // Punch got its first quarter in the frame that entered it, so three more bring it to exactly 1.
  // The exit time is checked before time advances, so the frame that reaches 1 still ends in
  // Punch.
  world.Step(3);
  EXPECT_EQ(animator.CurrentStateName(), "Punch");
  EXPECT_FLOAT_EQ(animator.NormalizedTime(), 1.0f);
  world.Step();  // exit time reached: back to Idle, and the consumed trigger does not punch again
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
  world.Step(4);
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

// A trigger is a flag, not a counter: the second set has nothing to add, so the B -> C transition,
// which wants the same trigger, never fires.
TEST_F(AnimatorTriggerTest, TriggerSetTwiceInARowIsOnePendingTrigger) {
  controller->AddTransition("B", "C", "Go");
  Animator& animator = world.MakeAnimator(controller);
  world.Step();
  animator.SetTrigger("Go");
  animator.SetTrigger("Go");
  world.Step();
  EXPECT_EQ(animator.CurrentStateName(), "B");
  // Extra frames give a wrongly kept second "Go" the chance to move the animator on to C.
  world.Step(3);
  EXPECT_EQ(animator.CurrentStateName(), "B");
  EXPECT_FALSE(animator.IsTriggerSet("Go"));
}

TEST_F(AnimatorTriggerTest, TriggerWithoutATransitionHereWaitsForAStateThatUsesIt) {
  Animator& animator = world.MakeAnimator(controller);
  animator.SetTrigger("Hit");
  world.Step(3);
  EXPECT_EQ(animator.CurrentStateName(), "A");
  EXPECT_TRUE(animator.IsTriggerSet("Hit"));
  // "Hit" is already pending when "Go" fires, yet the frame ends in B: only one transition is
  // taken per frame, and C needs the second step.
  animator.SetTrigger("Go");
  world.Step();
  EXPECT_EQ(animator.CurrentStateName(), "B");
  world.Step();
  EXPECT_EQ(animator.CurrentStateName(), "C");
  EXPECT_FALSE(animator.IsTriggerSet("Hit"));
}

TEST_F(AnimatorTriggerTest, ResetTriggerDropsAPendingTrigger) {
  Animator& animator = world.MakeAnimator(controller);
  animator.ResetTrigger("Hit");  // not set: nothing happens
  animator.SetTrigger("Hit");
  animator.ResetTrigger("Hit");
  EXPECT_FALSE(animator.IsTriggerSet("Hit"));
  animator.SetTrigger("Go");
  // Had "Hit" survived the reset, B would be left for C on the second of these frames.
  world.Step(4);
  EXPECT_EQ(animator.CurrentStateName(), "B");
}

TEST_F(AnimatorTriggerTest, UnknownTriggersAndStatesAreIgnoredWithAWarning) {
  Engine::LogCapture log;
  Animator& animator = world.MakeAnimator(controller);
  animator.SetTrigger("Hti");
  animator.Play("Nowhere");
  world.Step();
  EXPECT_FALSE(animator.IsTriggerSet("Hti"));
  EXPECT_EQ(animator.CurrentStateName(), "A");
  // One warning comes from SetTrigger and one from Play; asking IsTriggerSet about the unknown
  // name adds none.
  EXPECT_EQ(log.Count(Engine::LogType::Warning), 2u);
  EXPECT_TRUE(log.Contains("Hti"));
  EXPECT_TRUE(log.Contains("Nowhere"));
}

TEST(AnimatorControllerTest, RefusesBrokenDefinitions) {
  Engine::LogCapture log;
  AnimatorController c("Broken");
  c.AddState("A");
  // A length of zero is replaced by 1, since time advances by a division by the length.
  EXPECT_FLOAT_EQ(c.AddState("Zero", 0.0f).length, 1.0f);
  // A repeated name returns the state that already exists, so the count below stays at two: "A"
  // and "Zero".
  EXPECT_EQ(&c.AddState("A"), c.FindState("A"));
  EXPECT_FALSE(c.AddTransition("A", "Missing", "Go"));
  EXPECT_FALSE(c.AddTransition("A", "Zero", ""));  // neither trigger nor exit time
  EXPECT_FALSE(c.AddAnyStateTransition("Missing", "Go"));
  EXPECT_EQ(c.StateCount(), 2);
  EXPECT_TRUE(c.Transitions().empty());
  // A refused transition leaves no trace, not even its trigger name.
  EXPECT_FALSE(c.HasTrigger("Go"));
  // One error for each refusal: the zero length, the repeated state, the missing target, the
  // transition without a condition and the any-state transition to a missing state.
  EXPECT_EQ(log.Count(Engine::LogType::Error), 5u);
}

class AnimatorAnyStateTest : public ::testing::Test {
 protected:
  AnimatorAnyStateTest() {
    for (const char* name : {"Idle", "Run", "Hurt", "Death"}) controller->AddState(name, 1.0f, true);
    controller->AddTransition("Idle", "Hurt", "Hit");
    // The target state comes first and the trigger second; here both are named "Death".
    controller->AddAnyStateTransition("Death", "Death");
  }
  std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>("AnyState");
  AnimatorWorld world;
};

TEST_F(AnimatorAnyStateTest, LeavesWhicheverStateIsPlaying) {
  for (const char* start : {"Idle", "Run", "Hurt"}) {
    SCOPED_TRACE(start);
    // Each pass adds another animator to the same world. The earlier ones go on playing, but
    // triggers belong to one animator, so they do not disturb each other.
    Animator& animator = world.MakeAnimator(controller);
    animator.Play(start);
    world.Step(2);
    ASSERT_EQ(animator.CurrentStateName(), start);
    animator.SetTrigger("Death");
    world.Step();
    EXPECT_EQ(animator.CurrentStateName(), "Death");
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.25f);
  }
}

// In Idle both triggers have somewhere to go: "Hit" leads to Hurt and "Death" to Death. The
// any-state transition wins, and "Hit" stays pending because its own transition was not taken.
TEST_F(AnimatorAnyStateTest, IsCheckedBeforeTheStatesOwnTransitionsAndConsumesOnlyItsTrigger) {
  Animator& animator = world.MakeAnimator(controller);
  world.Step();
  animator.SetTrigger("Hit");
  animator.SetTrigger("Death");
  world.Step();
  EXPECT_EQ(animator.CurrentStateName(), "Death");
  EXPECT_TRUE(animator.IsTriggerSet("Hit"));
  EXPECT_FALSE(animator.IsTriggerSet("Death"));
}

TEST(AnimatorAnyStateSelfTest, ReentersThePlayingStateOnlyWhenAllowed) {
  for (bool allowed : {false, true}) {
    SCOPED_TRACE(allowed);
    auto c = std::make_shared<AnimatorController>("Self");
    c->AddState("Idle");
    c->AddState("Death", 1.0f, true);
    c->AddAnyStateTransition("Death", "Death", allowed);
    Journal journal;
    c->FindState("Death")->AddBehaviour<JournalBehaviour>(&journal);
    AnimatorWorld world;
    Animator& animator = world.MakeAnimator(c);
    animator.SetTrigger("Death");
    world.Step(2);
    animator.SetTrigger("Death");
    world.Step();
    EXPECT_EQ(animator.CurrentStateName(), "Death");
    // The first two frames bring Death to 0.5. When re-entry is allowed, the third restarts it and
    // ends at 0.25; otherwise it plays on to 0.75 and the trigger stays pending.
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), allowed ? 0.25f : 0.75f);
    EXPECT_EQ(animator.IsTriggerSet("Death"), !allowed);
    // Re-entry is a real entry: the behaviour gets OnStateEnter a second time.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "enter Death"), allowed ? 2 : 1);
  }
}

class AnimatorBehaviourTest : public ::testing::Test {
 protected:
  AnimatorBehaviourTest() {
    controller->AddState("Loop", 1.0f, true).AddBehaviour<JournalBehaviour>(&journal);
    controller->AddState("Other").AddBehaviour<JournalBehaviour>(&journal);
    // Without this the animator would start in Loop, the state added first.
    controller->SetDefaultState("Other");
    controller->AddTransition("Other", "Loop", "Go");
    controller->AddTransition("Loop", "Other", "Stop");
  }
  // Declared first and therefore destroyed last, because the behaviours in the world below hold a
  // plain pointer to it.
  Journal journal;
  std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>("Behaviours");
  AnimatorWorld world;
};

TEST_F(AnimatorBehaviourTest, EnterUpdateExitInOrderWithTimeGrowingAcrossTwoLoops) {
  Animator& animator = world.MakeAnimator(controller);
  // Asked for before the first frame, Play replaces the default state: the journal starts with
  // Loop and Other is not entered first.
  animator.Play("Loop");
  world.Step(9);
  EXPECT_FLOAT_EQ(animator.NormalizedTime(), 2.25f);
  // The whole part of the normalized time: 2.25 makes two completed loops.
  EXPECT_EQ(animator.GetCurrentStateInfo().CompletedLoops(), 2);
  EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Loop"));
  // The transition is taken before the time advances, so Loop gets no update at 2.5 and its exit
  // follows directly on 2.25.
  animator.SetTrigger("Stop");
  world.Step();
  EXPECT_EQ(journal,
            (Journal{"enter Loop", "update Loop 0.25", "update Loop 0.5", "update Loop 0.75", "update Loop 1",
                     "update Loop 1.25", "update Loop 1.5", "update Loop 1.75", "update Loop 2",
                     "update Loop 2.25", "exit Loop", "enter Other", "update Other 0.25"}));
}

TEST_F(AnimatorBehaviourTest, PlayTakesEffectAtTheNextUpdateFromTheGivenTime) {
  Animator& animator = world.MakeAnimator(controller);
  world.Step();
  // Drops the lines from entering Other, so that only the effects of Play are compared.
  journal.clear();
  // The start time is where the state begins, and the entering frame still adds its quarter: 0.5
  // becomes 0.75.
  animator.Play("Loop", 0.5f);
  EXPECT_EQ(animator.CurrentStateName(), "Other");
  world.Step();
  EXPECT_EQ(journal, (Journal{"exit Other", "enter Loop", "update Loop 0.75"}));
}

TEST_F(AnimatorBehaviourTest, ThrowingBehaviourIsLoggedAndTheFrameGoesOn) {
  // Added after the fixture's journal behaviour, which has therefore already written "enter Other"
  // when this one throws.
  controller->FindState("Other")->AddBehaviour<EngineTest::ThrowingBehaviour>();
  Engine::LogCapture log;
  Animator& animator = world.MakeAnimator(controller);
  animator.SetTrigger("Go");
  world.Step();
  EXPECT_EQ(animator.CurrentStateName(), "Loop");
  EXPECT_EQ(journal, (Journal{"enter Other", "exit Other", "enter Loop", "update Loop 0.25"}));
  // Just one error, because "Go" leaves Other in the same frame and the behaviour's throwing
  // OnStateUpdate is not reached.
  EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);
  EXPECT_TRUE(log.Contains("OnStateEnter of state 'Other' threw: enter"));
}

TEST_F(AnimatorBehaviourTest, EveryAnimatorGetsItsOwnBehaviours) {
  Animator& a = world.MakeAnimator(controller, "a");
  Animator& b = world.MakeAnimator(controller, "b");
  auto fromA = a.GetBehaviours<JournalBehaviour>();
  auto fromB = b.GetBehaviours<JournalBehaviour>();
  // One journal behaviour for each of the two states, present before any frame has run.
  ASSERT_EQ(fromA.size(), 2u);
  ASSERT_EQ(fromB.size(), 2u);
  EXPECT_NE(fromA[0], fromB[0]);
  EXPECT_TRUE(a.GetBehaviours<EngineTest::ThrowingBehaviour>().empty());
}

// A frame adds seconds * animator speed * state speed / length. The third case gives 0.25 * 1 *
// 0.5 / 2 = 0.0625; the last would give -0.25 and is held at 0.
TEST(AnimatorSpeedTest, TimeAdvancesByAnimatorSpeedTimesStateSpeedOverLength) {
  struct Case {
    float animatorSpeed, stateSpeed, length, afterOneFrame;
  } cases[] = {
      {1.0f, 1.0f, 1.0f, 0.25f}, {2.0f, 1.0f, 1.0f, 0.5f},  {1.0f, 0.5f, 2.0f, 0.0625f},
      {0.0f, 1.0f, 1.0f, 0.0f},  {-1.0f, 1.0f, 1.0f, 0.0f},  // time never goes below 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.animatorSpeed);
    auto controller = std::make_shared<AnimatorController>("Speed");
    controller->AddState("S", c.length, true).SetSpeed(c.stateSpeed);
    AnimatorWorld world;
    Animator& animator = world.MakeAnimator(controller);
    animator.SetSpeed(c.animatorSpeed);
    world.Step();
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), c.afterOneFrame);
  }
}

TEST_F(AnimatorBehaviourTest, DisabledAnimatorFreezesAndGoesOnWhenEnabled) {
  Animator& animator = world.MakeAnimator(controller);
  animator.Play("Loop");
  world.Step(2);
  journal.clear();
  animator.SetEnabled(false);
  // A disabled animator still accepts triggers but does not act on them, and being disabled is not
  // an exit: the journal stays empty.
  animator.SetTrigger("Stop");
  world.Step(4);
  EXPECT_EQ(animator.CurrentStateName(), "Loop");
  EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.5f);
  EXPECT_TRUE(animator.IsTriggerSet("Stop"));
  EXPECT_TRUE(journal.empty());
  animator.SetEnabled(true);
  // The waiting "Stop" fires on the first enabled frame, before the time moves, so there is no
  // update of Loop at 0.75.
  world.Step();
  EXPECT_EQ(journal, (Journal{"exit Loop", "enter Other", "update Other 0.25"}));
}

}  // namespace
