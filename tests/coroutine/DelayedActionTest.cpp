/*
 * Checks actions that run later: after a time, after a physics step, or once a condition holds,
 * started through CoroutineController or through the extension functions. Forwarded starts and
 * stops of routines and the demo component are covered as well. Timers without a key stay out of
 * the registry, while keyed ones follow the same collision rules and raise the same events as
 * routines. Most tests use the fixture's journal and clock, but the clock test gives each row a
 * context of its own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "coroutine/ActionExtensions.h"
#include "coroutine/CoroutineController.h"
#include "coroutine/CoroutineWorker.h"
#include "coroutine/EnumeratorExtensions.h"
#include "coroutine/ZelkoCoroutineDemo.h"
#include "engine/time/Time.h"
#include "tests/coroutine/CoroutineTestSupport.h"

using CoroutineTest::Journal;
using CoroutineTest::TickDefinition;
using CoroutineTest::Ticks;
using Engine::LogType;
using ZelkoCoroutine::CoroutineController;
namespace ActionExtensions = ZelkoCoroutine::ActionExtensions;
namespace EnumeratorExtensions = ZelkoCoroutine::EnumeratorExtensions;

namespace {

// Marks rows whose action must not fire. No row can have infinity as a real limit, and comparing
// it with == is exact.
constexpr double kNever = std::numeric_limits<double>::infinity();

}  // namespace

class DelayedActionTest : public CoroutineTest::CoroutineFixture {};

TEST_F(DelayedActionTest, FiresAfterItsTimeInTheRightClock) {
  using Action = CoroutineController::Action;
  struct Case {
    const char* name;
    std::function<void(Action)> start;
    // At 0.5 a scaled second takes 2.0 real ones, so that row is quiet at 1.95 and has fired at
    // 2.0. At 0 scaled time stands still, so a scaled timer does not fire while a real one does.
    float timeScale;
    double quietUntil;  // not fired at this time
    double firedBy;     // fired at this time (kNever: still not fired at 5 s)
  };
  const Case cases[] = {
      {"given time, real, paused game", [](Action a) { CoroutineController::DoAfterGivenTime(1.0f, a); },
       0.0f, 0.95, 1.0},
      {"given time, scaled, paused game",
       [](Action a) { CoroutineController::DoAfterGivenTime(1.0f, a, std::nullopt, false, false); }, 0.0f,
       5.0, kNever},
      {"given time, scaled, half speed",
       [](Action a) { CoroutineController::DoAfterGivenTime(1.0f, a, std::nullopt, false, false); }, 0.5f,
       1.95, 2.0},
      // Keyed starts wait one frame (0.05 s here) before the timer starts.
      {"given time, keyed, real", [](Action a) { CoroutineController::DoAfterGivenTime(1.0f, a, "timer"); },
       0.0f, 1.0, 1.05},
      {"action extension, real", [](Action a) { ActionExtensions::DoAfterGivenTime(a, 1.0f); }, 0.0f, 0.95,
       1.0},
      // The physics step is 0.5 s in these cases, read when the call is made.
      {"fixed update, real, paused game", [](Action a) { CoroutineController::DoAfterFixedUpdate(a); }, 0.0f,
       0.45, 0.5},
      {"fixed update, scaled, paused game",
       [](Action a) { CoroutineController::DoAfterFixedUpdate(a, std::nullopt, false); }, 0.0f, 5.0, kNever},
      {"fixed update, scaled, running",
       [](Action a) { CoroutineController::DoAfterFixedUpdate(a, std::nullopt, false); }, 1.0f, 0.45, 0.5},
      {"fixed update, keyed, real", [](Action a) { CoroutineController::DoAfterFixedUpdate(a, "step"); },
       0.0f, 0.5, 0.55},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EngineTest::SteppedContext fresh;  // each case on its own clock from 0
    Engine::Time::SetTimeScale(c.timeScale);
    Engine::Time::SetFixedDeltaTime(0.5f);
    int fired = 0;
    c.start([&fired] { ++fired; });
    // Changed after the start to show when the step is read: if the timer read it later, it would
    // fire after 0.02 s, well before the 0.45 s at which it must still be quiet.
    Engine::Time::SetFixedDeltaTime(0.02f);
    // Adding 0.05 repeatedly can land just short of the target. The small tolerance keeps that
    // from costing an extra frame, which would let an action fire before its quiet check.
    auto runUntil = [&fresh](double time) {
      while (fresh.now < time - 1e-9) fresh.Step(1, 0.05);
    };
    runUntil(c.quietUntil);
    EXPECT_EQ(fired, 0);
    runUntil(c.firedBy == kNever ? 5.0 : c.firedBy);
    EXPECT_EQ(fired, c.firedBy == kNever ? 0 : 1);
    // Three more seconds show that the action does not repeat.
    runUntil(fresh.now + 3.0);
    EXPECT_EQ(fired, c.firedBy == kNever ? 0 : 1);
    EXPECT_TRUE(CoroutineController::Coroutines().empty() || c.firedBy == kNever);
  }
  // The rows used contexts of their own, so the fixture's has to be made current again before the
  // test ends.
  world.context.MakeCurrent();
}

TEST_F(DelayedActionTest, KeylessTimersAreIndependentAndNeverRegistered) {
  CoroutineController::DoAfterGivenTime(0.5f, Note("one"));
  CoroutineController::DoAfterGivenTime(0.5f, Note("two"));
  CoroutineController::DoAfterCondition([] { return true; }, Note("three"));
  EXPECT_TRUE(CoroutineController::Coroutines().empty());
  EXPECT_TRUE(ActiveKeys().empty());
  RunUntil(0.6);
  // The condition holds from the start, so "three" comes first although it was started last. The
  // two timers fire in the order of their starts. There are no started or finished lines, because
  // no events are raised for keyless timers.
  EXPECT_EQ(journal, (Journal{"three", "one", "two"}));
  EXPECT_EQ(log.Count(LogType::Error), 0u);
}

TEST_F(DelayedActionTest, KeyedTimerObeysTheCollisionRules) {
  struct Case {
    const char* name;
    bool overrideIfExists;
    Journal fired;
    const char* logged;
  };
  const Case cases[] = {
      {"refused", false, {"old"}, "Coroutine ALREADY exists! Key: t\nHint:"},
      {"overridden", true, {"new"}, "Coroutine already exists! It will be OVERRIDEN! Key: t"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    log.Clear();
    CoroutineController::DoAfterGivenTime(1.0f, Note("old"), "t");
    CoroutineController::DoAfterGivenTime(1.0f, Note("new"), "t", c.overrideIfExists);
    // Two seconds cover the one-second timer and the frame a keyed start waits first.
    RunUntil(world.now + 2.0);
    Journal fired;
    // The events write to the journal too, so the two notes are picked out before the comparison.
    for (const std::string& line : journal) {
      if (line == "old" || line == "new") fired.push_back(line);
    }
    EXPECT_EQ(fired, c.fired);
    EXPECT_TRUE(log.Contains(c.logged));
    EXPECT_TRUE(CoroutineController::Coroutines().empty());
  }
}

// The condition is not evaluated within the call, only from the next frame on, and no longer once
// the action has run.
TEST_F(DelayedActionTest, ConditionIsCheckedFromTheNextFrameAndActsOnce) {
  int checks = 0;
  bool ready = false;
  CoroutineController::DoAfterCondition(
      [&] {
        ++checks;
        return ready;
      },
      Note("went"), "c");
  EXPECT_EQ(checks, 0);
  EXPECT_TRUE(CoroutineController::IsCoroutineRunning("c"));
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_FALSE(Wrote("went"));
  ready = true;
  Frame();
  Frame();
  EXPECT_EQ(journal, (Journal{"started c", "went", "finished c ended"}));
  // Compares with the count so far, so the test does not depend on how many checks a run takes.
  const int after = checks;
  Frame();
  EXPECT_EQ(checks, after);
}

// Given just a key, both calls replace its holder without being asked to override.
TEST_F(DelayedActionTest, KeyedConditionAndFixedUpdateTakeOverARegisteredKey) {
  using Action = CoroutineController::Action;
  struct Case {
    const char* name;
    std::function<void(Action)> start;
  };
  const Case cases[] = {
      {"condition", [](Action a) { CoroutineController::DoAfterCondition([] { return true; }, a, "k"); }},
      {"fixed update", [](Action a) { CoroutineController::DoAfterFixedUpdate(a, "k"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    log.Clear();
    // Due after 0.01 s, which is less than a frame, so the "old" note would soon appear if the
    // replaced timer were still able to fire.
    CoroutineController::DoAfterGivenTime(0.01f, Note("old"), "k");
    c.start(Note("new"));
    EXPECT_TRUE(log.Contains("Coroutine already exists! It will be OVERRIDEN! Key: k"));
    EXPECT_EQ(journal, (Journal{"started k", "finished k stopped", "started k"}));
    RunUntil(world.now + 1.0);
    // The replaced timer's late finish arrives first and leaves the new entry alone.
    EXPECT_EQ(journal, (Journal{"started k", "finished k stopped", "started k", "new", "finished k ended"}));
    EXPECT_EQ(log.Count(LogType::Error), 0u);
    EXPECT_TRUE(CoroutineController::Coroutines().empty());
  }
}

TEST_F(DelayedActionTest, EnumeratorExtensionsForwardToTheController) {
  EnumeratorExtensions::StartCoroutine(TickDefinition(&journal, "a", 5));
  EnumeratorExtensions::StartCoroutine(Ticks(&journal, "b", 5), "b", false, Callback("b"));
  // Has the same default key as the first start and no override, so it is refused and its callback
  // is not called.
  EnumeratorExtensions::StartCoroutine(TickDefinition(&journal, "c", 5), false, Callback("c"));
  EXPECT_TRUE(log.Contains("Coroutine ALREADY exists! Key: Test.TickDefinition"));
  EXPECT_TRUE(CoroutineController::IsCoroutineRunning("Test.TickDefinition"));
  EXPECT_TRUE(CoroutineController::IsCoroutineRunning("b"));

  journal.clear();
  EnumeratorExtensions::StopCoroutine(TickDefinition(&journal, "unused"));
  // The routine is not used when a key is given.
  EnumeratorExtensions::StopCoroutine(TickDefinition(&journal, "unused"), "b");
  EXPECT_EQ(journal, (Journal{"finished Test.TickDefinition stopped", "finished b stopped"}));
  Frame();
  // The stop itself raises only the events. The callback of "b" follows one frame later, when its
  // wait ends.
  EXPECT_EQ(journal.back(), "cb b stopped");
}

TEST_F(DelayedActionTest, ActionExtensionNeverOverrides) {
  ActionExtensions::DoAfterGivenTime(Note("first"), 0.5f, "t");
  ActionExtensions::DoAfterGivenTime(Note("second"), 0.5f, "t");
  // With scaled time at a standstill, "first" can fire only because the extension's timer runs on
  // real time.
  Engine::Time::SetTimeScale(0.0f);
  RunUntil(1.0);
  EXPECT_TRUE(Wrote("first"));
  EXPECT_FALSE(Wrote("second"));
  EXPECT_TRUE(log.Contains("Coroutine ALREADY exists! Key: t"));
}

TEST_F(DelayedActionTest, DemoWalksThroughTheRules) {
  world.scene().CreateGameObject("demo").AddComponent<ZelkoCoroutine::ZelkoCoroutineDemo>();
  // The absent lines are checked after the whole run, so they cover all eight seconds and not just
  // a moment of it.
  RunUntil(8.0, 0.1);
  EXPECT_TRUE(log.Contains("[ZelkoCoroutineDemo] first count was stopped"));
  EXPECT_TRUE(log.Contains("[ZelkoCoroutineDemo] second count was stopped"));
  EXPECT_TRUE(log.Contains("[ZelkoCoroutineDemo] once ended by itself"));
  EXPECT_TRUE(log.Contains("[ZelkoCoroutineDemo] count 6 of 10"));
  EXPECT_FALSE(log.Contains("count 7 of 10"));
  EXPECT_FALSE(log.Contains("timer fired"));
  EXPECT_FALSE(log.Contains("refused count"));
  EXPECT_TRUE(CoroutineController::Coroutines().empty());
}
