/*
 * Runs small coroutines on a Behaviour in a world stepped by hand and checks when they start,
 * wait, resume and stop. Routines append words to a vector through a pointer, so its contents show
 * how far they got and in what order. StartCoroutine runs a routine up to its first wait at once;
 * world.Step then moves frames and time on. A handle or a name picks a routine to stop, and the
 * handle also tells whether it still runs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Objects.h"
#include "engine/log/LogCapture.h"
#include "engine/routine/Wait.h"
#include "engine/time/Time.h"
#include "tests/engine/core/CoreTestSupport.h"

using Engine::Routine;
using Engine::RoutineHandle;
namespace Wait = Engine::Wait;
using EngineTest::SteppedContext;

namespace {

struct Host : Engine::Behaviour {};

// Takes a function rather than a finished instruction so that both yields get a fresh wait. With a
// one-frame wait the vector holds one entry after the start, two after one step and three after
// two.
Routine Steps(std::vector<std::string>* out, Engine::WaitInstruction (*wait)()) {
  out->push_back("begin");
  co_yield wait();
  out->push_back("after first wait");
  co_yield wait();
  out->push_back("end");
}

Routine WaitSeconds(std::vector<std::string>* out, float seconds, bool realtime) {
  out->push_back("begin");
  co_yield realtime ? Wait::Realtime(seconds) : Wait::Seconds(seconds);
  out->push_back("end");
}

// The wait comes in by value and so lives in the coroutine's own frame, which matters for waits
// that carry a condition with captures.
Routine WaitThenNote(std::vector<std::string>* out, Engine::WaitInstruction wait, std::string note) {
  co_yield std::move(wait);
  out->push_back(std::move(note));
}

}  // namespace

class RoutineHostTest : public ::testing::Test {
 protected:
  // Must stay declared before host, whose initialiser already uses the scene.
  SteppedContext world;
  Host& host = world.scene().CreateGameObject("host").AddComponent<Host>();
  std::vector<std::string> out;
};

TEST_F(RoutineHostTest, FirstStepRunsSynchronouslyAndEachWaitTakesAFrame) {
  RoutineHandle h = host.StartCoroutine(Steps(&out, Wait::NextFrame));
  EXPECT_EQ(out, (std::vector<std::string>{"begin"}));
  EXPECT_TRUE(h.IsRunning());
  world.Step();
  EXPECT_EQ(out.size(), 2u);
  world.Step();
  EXPECT_EQ(out.back(), "end");
  EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineHostTest, ZeroSecondWaitStillTakesAFrame) {
  host.StartCoroutine(WaitSeconds(&out, 0.0f, false));
  EXPECT_EQ(out.size(), 1u);
  world.Step();
  EXPECT_EQ(out.back(), "end");
}

TEST_F(RoutineHostTest, ScaledWaitsStandStillAtTimeScaleZeroWhileRealtimeWaitsFire) {
  std::vector<std::string> scaled;
  host.StartCoroutine(WaitSeconds(&scaled, 0.5f, false));
  host.StartCoroutine(WaitSeconds(&out, 0.5f, true));
  Engine::Time::SetTimeScale(0.0f);
  // 40 steps of 0.02 make 0.8 s, well past both 0.5 s waits, but at scale zero only the realtime
  // one sees that time pass. The 30 steps after the scale is restored add 0.6 s of game time,
  // enough for the scaled one.
  world.Step(40, 0.02);
  EXPECT_EQ(out.back(), "end");
  EXPECT_EQ(scaled.back(), "begin");
  Engine::Time::SetTimeScale(1.0f);
  world.Step(30, 0.02);
  EXPECT_EQ(scaled.back(), "end");
}

TEST_F(RoutineHostTest, SecondsWaitResumesOnTheFrameThatReachesIt) {
  // As a double, 0.1f is slightly more than 0.1, the sum of the four steps, so the wait must count
  // as reached in spite of rounding rather than slip to a fifth frame.
  host.StartCoroutine(WaitSeconds(&out, 0.1f, false));
  world.Step(4, 0.025);  // exactly 0.1 s of game time
  EXPECT_EQ(out.back(), "end");
}

TEST_F(RoutineHostTest, StopDuringAWaitRunsNoMoreCode) {
  RoutineHandle h = host.StartCoroutine(Steps(&out, Wait::NextFrame));
  host.StopCoroutine(h);
  world.Step(3);
  EXPECT_EQ(out, (std::vector<std::string>{"begin"}));
  EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineHostTest, HostDeactivatedMidWaitStopsItsRoutinesForGood) {
  RoutineHandle h = host.StartCoroutine(Steps(&out, Wait::NextFrame));
  host.gameObject().SetActive(false);
  // Deactivation ends the routine at once, without waiting for a step, and activating the object
  // again does not revive it.
  EXPECT_FALSE(h.IsRunning());
  host.gameObject().SetActive(true);
  world.Step(3);
  EXPECT_EQ(out, (std::vector<std::string>{"begin"}));
}

// Contrast with deactivating the game object: the enabled flag of the behaviour has no say over
// routines already started on it.
TEST_F(RoutineHostTest, DisablingTheBehaviourAloneKeepsItsRoutines) {
  RoutineHandle h = host.StartCoroutine(Steps(&out, Wait::NextFrame));
  host.SetEnabled(false);
  world.Step(2);
  EXPECT_EQ(out.back(), "end");
}

TEST_F(RoutineHostTest, HostDestroyedStopsItsRoutines) {
  RoutineHandle h = host.StartCoroutine(Steps(&out, Wait::NextFrame));
  Engine::Destroy(host.gameObject());
  world.Step(3);
  // Destroy takes effect late: the first of the three steps still resumes the routine once, and
  // "end" would have needed the second.
  EXPECT_EQ(out, (std::vector<std::string>{"begin", "after first wait"}));
  EXPECT_FALSE(h.IsRunning());
}

// Stopping a host looks only at hosts known to have routines: the bookkeeping must follow routines
// that ended and were tidied away, and a host that starts again after that.
TEST_F(RoutineHostTest, StopAllCoroutinesStopsRoutinesStartedAfterEarlierOnesEnded) {
  Host& other = world.scene().CreateGameObject("other").AddComponent<Host>();
  std::vector<std::string> slow;
  RoutineHandle waiting = host.StartCoroutine(WaitSeconds(&slow, 10.0f, false));
  host.StartCoroutine(Steps(&out, Wait::NextFrame));
  world.Step(3);  // the short one ended and was tidied away; the slow one still waits
  ASSERT_EQ(out.back(), "end");
  host.StopAllCoroutines();
  EXPECT_FALSE(waiting.IsRunning());
  out.clear();
  RoutineHandle again = host.StartCoroutine(Steps(&out, Wait::NextFrame));
  std::vector<std::string> elsewhere;
  RoutineHandle others = other.StartCoroutine(Steps(&elsewhere, Wait::NextFrame));
  // Two hosts have waiting routines here, and only this host's may stop; the other host's routine
  // runs on to "end".
  host.StopAllCoroutines();
  world.Step(3);
  EXPECT_EQ(out, (std::vector<std::string>{"begin"}));
  EXPECT_FALSE(again.IsRunning());
  EXPECT_EQ(elsewhere.back(), "end");
  host.StopCoroutine("none");  // a host with nothing left
  RoutineHandle third = host.StartCoroutine(Steps(&out, Wait::NextFrame));
  Engine::Destroy(host.gameObject());
  world.Step(2);  // its step in the frame of the destroy, then no more
  EXPECT_FALSE(third.IsRunning());
  // The first "begin" is left over from the routine stopped above, since the vector was not
  // cleared; the other two entries come from the third.
  EXPECT_EQ(out, (std::vector<std::string>{"begin", "begin", "after first wait"}));
}

TEST_F(RoutineHostTest, ANamedRoutineHeldByReferenceLivesOnPastItsStatement) {
  // Binding to auto&& extends the result's life only if Named returns a value. A reference into
  // the temporary made by Steps would dangle by the next line.
  auto&& named = Steps(&out, Wait::NextFrame).Named("steps");
  RoutineHandle h = host.StartCoroutine(std::move(named));
  EXPECT_EQ(out, (std::vector<std::string>{"begin"}));
  host.StopCoroutine("steps");
  EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineHostTest, StartOnAnInactiveHostIsRefusedWithAnError) {
  Engine::LogCapture log;
  host.gameObject().SetActive(false);
  // Refusal comes before the first step of the body, so not even "begin" is written, and the
  // caller gets an empty handle instead of an exception.
  RoutineHandle h = host.StartCoroutine(Steps(&out, Wait::NextFrame));
  EXPECT_TRUE(h.Empty());
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);
}

TEST_F(RoutineHostTest, FixedStepWaitsResumeAfterThePhysicsStep) {
  struct Physics : Engine::Behaviour {
    std::vector<std::string>* out;
    void FixedUpdate() override { out->push_back("fixed"); }
  };
  host.gameObject().AddComponent<Physics>().out = &out;
  world.Step();  // Start runs
  out.clear();
  // The pointer is a parameter, not a capture: parameters are copied into the coroutine frame,
  // while captures stay in the closure, a temporary that is gone once this statement ends.
  host.StartCoroutine([](std::vector<std::string>* o) -> Routine {
    co_yield Wait::FixedStep();
    o->push_back("resumed");
  }(&out));
  // One frame of 0.02 s is expected to hold exactly one physics step, hence a single "fixed",
  // written before the routine resumes.
  world.Step(1, 0.02);
  EXPECT_EQ(out, (std::vector<std::string>{"fixed", "resumed"}));
}

TEST_F(RoutineHostTest, NestedRoutineResumesTheCallerWhenItEnds) {
  auto inner = [](std::vector<std::string>* o) -> Routine {
    o->push_back("inner");
    co_yield Wait::NextFrame();
    o->push_back("inner done");
  };
  auto outer = [&inner](std::vector<std::string>* o) -> Routine {
    o->push_back("outer");
    // Yielding a routine runs it up to its first wait within the same step, so "inner" is there
    // before any frame passes. When it ends, the caller goes on in that same frame, with no extra
    // one lost.
    co_yield inner(o);
    o->push_back("outer done");
  };
  host.StartCoroutine(outer(&out));
  EXPECT_EQ(out, (std::vector<std::string>{"outer", "inner"}));
  world.Step();
  EXPECT_EQ(out, (std::vector<std::string>{"outer", "inner", "inner done", "outer done"}));
}

TEST_F(RoutineHostTest, ExceptionInARoutineIsLoggedAndStopsOnlyThatRoutine) {
  Engine::LogCapture log;
  host.StartCoroutine([]() -> Routine {
    co_yield Wait::NextFrame();
    throw std::runtime_error("routine failed");
  }());
  // Started after the failing routine and due in the same step, so it shows that the exception
  // does not keep later routines from being resumed. It has reached its second wait by then.
  RoutineHandle other = host.StartCoroutine(Steps(&out, Wait::NextFrame));
  world.Step();
  EXPECT_TRUE(log.Contains("routine failed"));
  EXPECT_TRUE(other.IsRunning());
}

TEST_F(RoutineHostTest, ConditionWaitsAreCheckedFromTheNextFrame) {
  // True from the outset, yet the routine must not pass the wait inside StartCoroutine; it takes
  // one step to go on.
  bool ready = true;
  host.StartCoroutine([](bool* r, std::vector<std::string>* o) -> Routine {
    co_yield Wait::Until([r] { return *r; });
    o->push_back("went");
  }(&ready, &out));
  EXPECT_TRUE(out.empty());
  world.Step();
  EXPECT_EQ(out.size(), 1u);
}

TEST_F(RoutineHostTest, AConditionThatStopsItsOwnRoutineFinishesItsCallAndTheRoutineNeverResumes) {
  struct Case {
    const char* name;
    // Selects the kind of wait and is also what the condition returns: true ends an Until and
    // false ends a While. In both cases a missed stop would show up as "resumed".
    bool until;
    std::function<void(Host&, const RoutineHandle&)> stop;
  };
  const Case cases[] = {
      {"Until, stopped by handle", true, [](Host& h, const RoutineHandle& r) { h.StopCoroutine(r); }},
      {"While, stopped by handle", false, [](Host& h, const RoutineHandle& r) { h.StopCoroutine(r); }},
      {"Until, stopped by name", true, [](Host& h, const RoutineHandle&) { h.StopCoroutine("waiter"); }},
      {"While, all of the host's stopped", false,
       [](Host& h, const RoutineHandle&) { h.StopAllCoroutines(); }},
      {"Until, host deactivated", true,
       [](Host& h, const RoutineHandle&) { h.gameObject().SetActive(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    out.clear();
    // Undoes the case that deactivates the host, on which StartCoroutine would be refused.
    host.gameObject().SetActive(true);
    // The condition needs the handle of a routine that can only be started once the condition
    // exists. Sharing an empty handle and filling it in after the start breaks that circle, as the
    // condition is first called in a later frame.
    auto self = std::make_shared<RoutineHandle>();
    // The condition reads its own captures after the stop, and its answer would let the routine go on.
    auto condition = [&c, self, h = &host, o = &out, tag = std::string(c.name)] {
      c.stop(*h, *self);
      o->push_back(tag);
      return c.until;
    };
    Engine::WaitInstruction wait = c.until ? Wait::Until(condition) : Wait::While(condition);
    *self = host.StartCoroutine(WaitThenNote(&out, std::move(wait), "resumed").Named("waiter"));
    ASSERT_TRUE(self->IsRunning());
    world.Step(3);
    // A single entry after three steps shows two things: the condition ran to its end after the
    // stop, and it was not asked again.
    EXPECT_EQ(out, (std::vector<std::string>{c.name}));
    EXPECT_FALSE(self->IsRunning());
  }
}
