/*
 * Checks how CoroutineController registers, replaces, stops and finishes routines by key. The
 * tests start small routines that write to the fixture's journal, and the fixture's event
 * subscriptions and completion callbacks write to the same list, so comparing it with a literal
 * checks order as well as content. The clock moves only when a test calls Frame or RunUntil, and a
 * started routine takes its first step in the first frame after the start. Log messages are
 * compared through the captured log, against texts built by the helpers at the top.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "coroutine/CoroutineController.h"
#include "coroutine/CoroutineWorker.h"
#include "engine/core/Objects.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/time/Time.h"
#include "tests/coroutine/CoroutineTestSupport.h"

using CoroutineTest::Journal;
using CoroutineTest::OtherDefinition;
using CoroutineTest::Steps;
using CoroutineTest::TickDefinition;
using CoroutineTest::Ticks;
using Engine::LogType;
using Engine::Routine;
using ZelkoCoroutine::CoroutineController;
using ZelkoCoroutine::CoroutineWorker;
using ZelkoCoroutine::ZelCoroutine;
namespace Wait = Engine::Wait;

namespace {

// The pieces join into one string, so the only line break in it is the \n. WithKey swaps {0} for
// the key.
const std::string kAlreadyExists =
    "Coroutine ALREADY exists! Key: {0}\nHint: You can override it or if you want multiple instances then "
    "give this "
    "coroutine a key!";

// The engine error for a second unnamed routine, logged whatever the controller's log settings.
const std::string kUnnamedDropped =
    "an unnamed routine was started without a key while another holds the empty key";

// Takes the text by value, so the constant passed in keeps its marker. Only the first {0} is
// replaced, and a text without one makes replace throw std::out_of_range, because find then
// returns npos. For example, "Key: {0}" with "k" gives "Key: k".
std::string WithKey(std::string text, const std::string& key) {
  return text.replace(text.find("{0}"), 3, key);
}
std::string AlreadyExists(const std::string& key) {
  return WithKey(kAlreadyExists, key);
}
std::string Overridden(const std::string& key) {
  return WithKey("Coroutine already exists! It will be OVERRIDEN! Key: {0}", key);
}
std::string DoesNotExist(const std::string& key) {
  return "Coroutine does NOT exist! Key: " + key;
}

// The name makes "Test.Slow" the default key, so two keyless starts collide. There is a wait after
// the second step too: with 1 second, tag0 comes in the first frame, tag1 about a second later,
// and the end about a second after that.
Routine Slow(Journal* journal, std::string tag, float seconds) {
  return Steps(journal, std::move(tag), 2, [seconds] { return Wait::Seconds(seconds); }).Named("Test.Slow");
}

}  // namespace

class CoroutineControllerTest : public CoroutineTest::CoroutineFixture {};

TEST_F(CoroutineControllerTest, KeyedStartRegistersAtOnceAndRunsTheFirstStepOnTheNextFrame) {
  // The journal goes in as a parameter, not as a capture: a coroutine copies its parameters into
  // its frame, while captures stay in the lambda object, here a temporary that is gone at the end
  // of the statement.
  CoroutineController::StartCoroutine(
      [](Journal* j) -> Routine {
        // Asked from inside the first step, which shows that the key is already registered when
        // the body begins to run.
        j->push_back(CoroutineController::IsCoroutineRunning("a") ? "a0 registered" : "a0 unregistered");
        co_yield Wait::NextFrame();
        j->push_back("a1");
      }(&journal),
      "a", false, Callback("a"));

  // No frame has passed, so the started event is the only entry: it is raised within
  // StartCoroutine, before the body runs.
  EXPECT_EQ(journal, (Journal{"started a"}));
  EXPECT_TRUE(CoroutineController::IsCoroutineRunning("a"));
  EXPECT_EQ(ActiveKeys(), (std::vector<std::string>{"a"}));
  EXPECT_TRUE(log.Contains("Coroutine will be started. Key: a"));

  // The first frame runs the body up to its wait, the second resumes it and runs it to its end.
  Frame();
  EXPECT_EQ(journal, (Journal{"started a", "a0 registered"}));
  Frame();
  // Ended by itself: its callback with false, then the event; only then is the key gone.
  EXPECT_EQ(journal, (Journal{"started a", "a0 registered", "a1", "cb a ended", "finished a ended"}));
  EXPECT_FALSE(CoroutineController::IsCoroutineRunning("a"));
  EXPECT_TRUE(CoroutineController::Coroutines().empty());
  EXPECT_TRUE(ActiveKeys().empty());
  EXPECT_EQ(log.Count(LogType::Error), 0u);
}

// The null and the unnamed routine both get the empty key, a named one gets its name.
TEST_F(CoroutineControllerTest, DefaultKeyIsTheDefinitionsName) {
  struct Case {
    const char* name;
    std::function<Routine()> make;
    std::string key;
  };
  const Case cases[] = {
      {"null routine", [] { return Routine(); }, ""},
      {"unnamed routine", [this] { return Ticks(&journal, "x", 1); }, ""},
      {"named routine", [this] { return TickDefinition(&journal, "x"); }, "Test.TickDefinition"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each use calls make again, so every check gets a routine object of its own. They still agree
    // on the key because it comes from the name and not from the object.
    EXPECT_EQ(CoroutineController::GenerateKey(c.make()), c.key);
    CoroutineController::StartCoroutine(c.make());
    EXPECT_TRUE(CoroutineController::Coroutines().contains(c.key));
    EXPECT_TRUE(CoroutineController::IsCoroutineRunning(c.make()));
    // Frees the key for the next row. The first two rows share the empty key, so without this the
    // second start would be refused.
    CoroutineController::StopCoroutine(c.key);
  }
}

// Each row starts two routines with no frame between them, so a collision is settled before the
// first has taken a step. The expectations below are all derived from the row's collides, key and
// overrides.
TEST_F(CoroutineControllerTest, CollisionRules) {
  using Start = std::function<void(Journal*, CoroutineController::FinishedCallback)>;
  // Returns a start that is run later, with the journal and callback supplied then. The captures
  // are copies, since the helper's own parameters are gone by that time. Default arguments are not
  // part of a function pointer's type, so the step count of 2 has to be passed although
  // TickDefinition has a default for it.
  auto keyless = [](Routine (*make)(Journal*, std::string, int), const char* tag, bool overrides) -> Start {
    return [=](Journal* j, auto cb) { CoroutineController::StartCoroutine(make(j, tag, 2), overrides, cb); };
  };
  auto keyed = [](Routine (*make)(Journal*, std::string, int), const char* tag, std::string key,
                  bool overrides) -> Start {
    return [=](Journal* j, auto cb) {
      CoroutineController::StartCoroutine(make(j, tag, 2), key, overrides, cb);
    };
  };
  struct Case {
    const char* name;
    Start first;
    Start second;
    bool collides;
    std::string key;  // where they collide
    bool overrides;
  };
  const Case cases[] = {
      {"same definition, no key", keyless(TickDefinition, "first", false),
       keyless(TickDefinition, "second", false), true, "Test.TickDefinition", false},
      {"same definition, override", keyless(TickDefinition, "first", false),
       keyless(TickDefinition, "second", true), true, "Test.TickDefinition", true},
      {"unnamed routines share the empty key", keyless(Ticks, "first", false),
       keyless(Ticks, "second", false), true, "", false},
      {"explicit key equal to a default key", keyless(TickDefinition, "first", false),
       keyed(OtherDefinition, "second", "Test.TickDefinition", false), true, "Test.TickDefinition", false},
      {"same key, override", keyed(Ticks, "first", "k", false), keyed(Ticks, "second", "k", true), true, "k",
       true},
      {"different definitions", keyless(TickDefinition, "first", false),
       keyless(OtherDefinition, "second", false), false, "", false},
      {"same definition, own keys", keyed(TickDefinition, "first", "1", false),
       keyed(TickDefinition, "second", "2", false), false, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    log.Clear();
    c.first(&journal, Callback("first"));
    c.second(&journal, Callback("second"));
    // A two-step routine writes in frames one and two and ends in frame three, so four frames are
    // enough for both routines to finish.
    for (int i = 0; i < 4; ++i) Frame();

    // At most one of refused and replaced is true, and neither is when the keys differ. Two
    // unnamed routines without override give refused and unnamed, so the collision text, the
    // engine error and one assertion are expected. With the key "k" and an override only replaced
    // is true.
    const bool refused = c.collides && !c.overrides;
    const bool replaced = c.collides && c.overrides;
    const bool unnamed = refused && c.key.empty();
    EXPECT_EQ(log.Contains(AlreadyExists(c.key)), refused);
    EXPECT_EQ(log.Contains(kUnnamedDropped), unnamed);
    EXPECT_EQ(assertions.size(), unnamed ? 1u : 0u);
    // The fixture collects assertions for the whole test, so one left here would be counted again
    // in the next row.
    assertions.clear();
    EXPECT_EQ(log.Contains(Overridden(c.key)), replaced);
    // A refused start runs nothing and never calls back; a replaced one is stopped before its first step.
    EXPECT_EQ(Wrote("second0"), !refused);
    EXPECT_EQ(Wrote("cb second ended"), !refused);
    EXPECT_FALSE(Wrote("cb second stopped"));
    EXPECT_EQ(Wrote("first0"), !replaced);
    EXPECT_EQ(Wrote("cb first stopped"), replaced);
    EXPECT_EQ(Wrote("cb first ended"), !replaced);
    EXPECT_TRUE(CoroutineController::Coroutines().empty());
  }
}

// Turning off debug mode silences the controller's own collision message, but the engine error and
// the assertion still come through. The first routine is not disturbed and runs both its steps.
TEST_F(CoroutineControllerTest, ASecondUnnamedRoutineIsAnErrorEvenWithTheControllersLogOff) {
  ZelkoLog::ZelLog::IsDebugModeOn = false;
  CoroutineController::StartCoroutine(Ticks(&journal, "first", 2));
  CoroutineController::StartCoroutine(Ticks(&journal, "second", 2));
  EXPECT_FALSE(log.Contains(AlreadyExists("")));
  EXPECT_EQ(log.Texts(LogType::Error).size(), 1u);
  EXPECT_TRUE(log.Contains(kUnnamedDropped));
  EXPECT_EQ(assertions.size(), 1u);
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_TRUE(Wrote("first1"));
  EXPECT_FALSE(Wrote("second0"));
}

TEST_F(CoroutineControllerTest, ASecondUnnamedRoutineAbortsADebugBuild) {
  CoroutineController::StartCoroutine(Ticks(&journal, "first", 2));
  // Takes out the fixture's recording handler, so that the failed assertion can end the process.
  // The first start above must succeed, as it is what occupies the empty key.
  CoroutineController::SetAssertionHandler({});
  // In a debug build the statement runs in a child process that must die with this text on stderr,
  // so the sink change does not reach the test itself. With NDEBUG defined the statement is simply
  // executed here and no death is expected.
  EXPECT_DEBUG_DEATH(
      {
        Engine::Debug::SetSink({});  // to stderr, where the test reads it
        CoroutineController::StartCoroutine(Ticks(&journal, "second", 2));
      },
      "an unnamed routine was started without a key");
}

// An override has two moments: the old routine loses its key and raises its finished event within
// the second start, but its callback comes only when its current wait ends.
TEST_F(CoroutineControllerTest, OverrideStopsTheOldAtOnceAndItsLateFinishLeavesTheSuccessor) {
  CoroutineController::StartCoroutine(Slow(&journal, "old", 10.0f), false, Callback("old"));
  Frame();  // old0, then a 10 s wait
  journal.clear();

  CoroutineController::StartCoroutine(Slow(&journal, "new", 20.0f), true, Callback("new"));
  // Both events are raised inside StartCoroutine, the old routine's finish before the new one's
  // start. The old callback is not among them yet.
  EXPECT_EQ(journal, (Journal{"finished Test.Slow stopped", "started Test.Slow"}));
  // Kept to compare identity later: old and new share one key, so the key alone could not tell
  // which of them is registered.
  std::shared_ptr<ZelCoroutine> successor = CoroutineController::Coroutines().at("Test.Slow");

  // The old wait began at about 0.1 s and ends at about 10.1 s, so 5.0 lies before the callback
  // and 10.2 after it. The successor waits 20 s and is still running at both times.
  RunUntil(5.0);
  EXPECT_FALSE(Wrote("cb old stopped"));
  RunUntil(10.2);
  // The old one calls back when its wait ends, runs no further step and removes nothing.
  EXPECT_TRUE(Wrote("cb old stopped"));
  EXPECT_FALSE(Wrote("old1"));
  EXPECT_EQ(CoroutineController::Coroutines().at("Test.Slow"), successor);
  EXPECT_TRUE(CoroutineController::IsCoroutineRunning("Test.Slow"));
  EXPECT_EQ(ActiveKeys(), (std::vector<std::string>{"Test.Slow"}));
  EXPECT_EQ(log.Count(LogType::Error), 0u);
}

TEST_F(CoroutineControllerTest, StopByKeyUnregistersAtOnceAndCallsBackWhenTheWaitEnds) {
  struct Case {
    const char* name;
    std::function<Engine::WaitInstruction()> wait;
    // Both times count from the moment of the stop, not from the start of the test.
    double quietUntil;  // no callback before this time
    double callbackBy;
  };
  const Case cases[] = {
      {"ten-second wait", [] { return Wait::Seconds(10.0f); }, 9.9, 10.15},
      {"next-frame wait", Wait::NextFrame, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    CoroutineController::StartCoroutine(Steps(&journal, "s", 3, c.wait), "k", false, Callback("k"));
    Frame();  // s0, then the wait
    // The clock runs on from row to row, so the limits need this as their base.
    const double stoppedAt = world.now;
    CoroutineController::StopCoroutine("k");
    EXPECT_EQ(journal, (Journal{"started k", "s0", "finished k stopped"}));
    EXPECT_FALSE(CoroutineController::IsCoroutineRunning("k"));
    EXPECT_TRUE(ActiveKeys().empty());
    EXPECT_TRUE(log.Contains("Coroutine is STOPPED! Key: k"));

    RunUntil(stoppedAt + c.quietUntil);
    EXPECT_FALSE(Wrote("cb k stopped"));
    // Zero stands for the very next frame. RunUntil would take no step for a time already reached,
    // so the frame is stepped directly.
    if (c.callbackBy == 0.0) {
      Frame();
    } else {
      RunUntil(stoppedAt + c.callbackBy);
    }
    EXPECT_EQ(journal, (Journal{"started k", "s0", "finished k stopped", "cb k stopped"}));
    // A routine that went on after the stop would need two more ten-second waits for s1 and s2. 25
    // seconds cover both, so such steps would show up as extra entries.
    RunUntil(world.now + 25.0);
    EXPECT_EQ(journal.size(), 4u);  // no later step ever runs
  }
}

TEST_F(CoroutineControllerTest, StopOfAnUnknownKeyOrANullRoutineChangesNothing) {
  CoroutineController::StartCoroutine(TickDefinition(&journal, "t", 3), false, Callback("t"));
  journal.clear();
  CoroutineController::StopCoroutine("nope");
  EXPECT_TRUE(log.Contains(DoesNotExist("nope")));
  // Counted after the stop of the unknown key, so that the comparison covers the null routine
  // alone.
  const size_t errors = log.Count(LogType::Error);
  CoroutineController::StopCoroutine(Routine());
  EXPECT_EQ(log.Count(LogType::Error), errors);
  EXPECT_TRUE(CoroutineController::IsCoroutineRunning("Test.TickDefinition"));

  // Stopping by routine uses its default key.
  CoroutineController::StopCoroutine(TickDefinition(&journal, "unused"));
  // The passed routine only supplies its name; its body does not run, so "unused" is not written.
  // The callback is missing because no frame has followed the stop.
  EXPECT_EQ(journal, (Journal{"finished Test.TickDefinition stopped"}));
}

// In the callback two answers differ: IsCoroutineRunning already says false, but the entry still
// holds the key, so a plain start with it is refused and only an override gets through.
TEST_F(CoroutineControllerTest, InsideItsCompletionCallbackTheKeyIsStillRegistered) {
  struct Case {
    const char* name;
    bool overrideInCallback;
  };
  for (const Case& c : {Case{"restart refused", false}, Case{"restart with override", true}}) {
    SCOPED_TRACE(c.name);
    journal.clear();
    log.Clear();
    // Starts as true, so the later check for false also proves that the callback ran.
    bool runningInCallback = true;
    // The callback refers to this row's locals, so it has to run before the row ends. The first
    // frame writes a0 and the second ends the routine and calls back.
    CoroutineController::StartCoroutine(Ticks(&journal, "a", 1), "k", false, [&](bool) {
      runningInCallback = CoroutineController::IsCoroutineRunning("k");
      CoroutineController::StartCoroutine(Ticks(&journal, "b", 1), "k", c.overrideInCallback, Callback("b"));
    });
    Frame();
    Frame();
    EXPECT_FALSE(runningInCallback);
    EXPECT_EQ(log.Contains(AlreadyExists("k")), !c.overrideInCallback);
    if (c.overrideInCallback) {
      // The restart stops the finishing one, so its own finish counts as stopped and keeps the successor.
      EXPECT_EQ(journal, (Journal{"started k", "a0", "finished k stopped", "started k"}));
      EXPECT_TRUE(CoroutineController::IsCoroutineRunning("k"));
      Frame();
      Frame();
      EXPECT_TRUE(Wrote("cb b ended"));
    } else {
      // The refused restart leaves no line at all, and the first routine finishes as ended, which
      // releases the key.
      EXPECT_EQ(journal, (Journal{"started k", "a0", "finished k ended"}));
    }
    EXPECT_TRUE(CoroutineController::Coroutines().empty());
  }
}

TEST_F(CoroutineControllerTest, NullRoutineIsRegisteredAndFinishesOnTheNextFrame) {
  // The cast gives the null pointer the same type as "k"; a bare nullptr would leave the list
  // without a common element type.
  for (const char* key : {"k", static_cast<const char*>(nullptr)}) {
    // A null key ends up as the empty key, which is also the default key of a null routine.
    const std::string registered = key ? key : "";
    SCOPED_TRACE(registered);
    journal.clear();
    CoroutineController::StartCoroutine(Routine(), key, false, Callback("null"));
    EXPECT_TRUE(CoroutineController::IsCoroutineRunning(registered));
    // There is no step to run, so one frame is enough for the callback and the finish.
    Frame();
    EXPECT_EQ(journal,
              (Journal{"started " + registered, "cb null ended", "finished " + registered + " ended"}));
  }
}

TEST_F(CoroutineControllerTest, ALateFinishNeverRemovesASuccessorsEntry) {
  std::shared_ptr<ZelCoroutine> first;
  // Keeps the first handle it sees and ignores later ones, so the second start below does not
  // replace it.
  Engine::Connection grab = CoroutineController::CoroutineStarted.Subscribe(
      [&](const std::shared_ptr<ZelCoroutine>& c) { first = first ? first : c; });
  CoroutineController::StartCoroutine(Ticks(&journal, "a", 5), "k");
  // The stop frees the key at once, so the next start is no collision although no frame has
  // passed.
  CoroutineController::StopCoroutine("k");
  CoroutineController::StartCoroutine(Ticks(&journal, "b", 5), "k");
  ASSERT_TRUE(first);

  // A finish of the replaced handle that claims it ended by itself.
  first->Finished.Raise(first, false);
  // The key is in use, but by another handle. The finish is therefore treated as one for a missing
  // key, and the successor's entry stays.
  EXPECT_TRUE(log.Contains(DoesNotExist("k")));
  EXPECT_NE(CoroutineController::Coroutines().at("k"), first);
  EXPECT_TRUE(CoroutineController::IsCoroutineRunning("k"));
}

// A yielded routine runs to its end before the outer one resumes, and both belong to the key of
// the outer one.
TEST_F(CoroutineControllerTest, NestedRoutinesRunInsideTheWrapperAndStopWithIt) {
  auto inner = [](Journal* j) -> Routine {
    j->push_back("inner0");
    co_yield Wait::Seconds(1.0f);
    j->push_back("inner1");
  };
  CoroutineController::StartCoroutine(
      [inner](Journal* j) -> Routine {
        j->push_back("outer0");
        co_yield inner(j);
        j->push_back("outer1");
        co_yield inner(j);
        j->push_back("outer2");
      }(&journal),
      "n", false, Callback("n"));
  // The first inner wait ends at about 1.05 s. In that one frame inner1, outer1 and the second
  // inner0 are written, so at 1.2 s the second inner wait is under way.
  RunUntil(1.2);
  EXPECT_EQ(journal, (Journal{"started n", "outer0", "inner0", "inner1", "outer1", "inner0"}));
  CoroutineController::StopCoroutine("n");
  // The stop takes effect when the inner wait ends at about 2.05 s: the callback comes then, and
  // neither the inner nor the outer routine goes on.
  RunUntil(3.0);
  EXPECT_EQ(journal.back(), "cb n stopped");
  EXPECT_FALSE(Wrote("outer2"));
}

// An exception counts as an end by itself: the callback receives false and the event says ended,
// just as for a routine that runs to its end.
TEST_F(CoroutineControllerTest, ARoutineThatThrowsIsLoggedAndReleasesItsKey) {
  CoroutineController::StartCoroutine(
      []() -> Routine {
        co_yield Wait::NextFrame();
        throw std::runtime_error("broken step");
      }(),
      "x", false, Callback("x"));
  Frame();
  Frame();
  EXPECT_TRUE(log.Contains("broken step"));
  EXPECT_EQ(journal, (Journal{"started x", "cb x ended", "finished x ended"}));
  EXPECT_TRUE(CoroutineController::Coroutines().empty());
}

TEST_F(CoroutineControllerTest, HostIsOnePersistentObjectThatSurvivesSceneLoads) {
  world.context.RegisterScene("A", [](Engine::Scene&) {});
  world.context.RegisterScene("B", [](Engine::Scene&) {});
  world.context.LoadScene("A");
  CoroutineController::StartCoroutine(Slow(&journal, "s", 1.0f), false, Callback("s"));
  CoroutineWorker* host = CoroutineWorker::Instance();
  EXPECT_EQ(host->gameObject().Name(), "_CoroutineWorker");
  // A timer and a routine are both pending when the scene changes at 0.2 s, so the load has to
  // leave each of them running.
  CoroutineController::DoAfterGivenTime(0.5f, Note("timer"), "t");

  RunUntil(0.2);
  EXPECT_TRUE(Engine::SceneManager::LoadScene("B"));
  // The routine writes s1 at about 1.05 s and ends at about 2.05 s, so both fall after the load
  // and before 2.5 s.
  RunUntil(2.5);
  EXPECT_EQ(world.context.ActiveSceneName(), "B");
  EXPECT_EQ(CoroutineWorker::Instance(), host);
  // Checks that the new scene did not get a second host next to the one carried over.
  EXPECT_EQ(world.scene().FindObjectsOfType<CoroutineWorker>().size(), 1u);
  EXPECT_TRUE(Wrote("timer"));
  EXPECT_TRUE(Wrote("cb s ended"));
  EXPECT_TRUE(Wrote("s1"));
}

// A host can be lost by destruction or by deactivation. In both cases its keys must become free,
// with a finished event marked stopped, or later starts with them would be refused.
TEST_F(CoroutineControllerTest, KeysOfADeadHostAreReleased) {
  struct Case {
    const char* name;
    std::function<void(CoroutineWorker&)> kill;
    std::function<void(CoroutineWorker&)> revive;
  };
  const Case cases[] = {
      {"destroyed", [](CoroutineWorker& w) { Engine::Destroy(w.gameObject()); }, [](CoroutineWorker&) {}},
      {"deactivated", [](CoroutineWorker& w) { w.gameObject().SetActive(false); },
       [](CoroutineWorker& w) { w.gameObject().SetActive(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    CoroutineController::StartCoroutine(Slow(&journal, "s", 1.0f), "k", false, Callback("s"));
    // A Ref and not a plain pointer, because it reads as empty once the object is destroyed, which
    // the test for revival below relies on.
    Engine::Ref<CoroutineWorker> host = CoroutineWorker::Instance();
    Frame();
    c.kill(*host);
    Frame();
    // The engine dropped the routine without its callback; the registry follows.
    EXPECT_FALSE(CoroutineController::IsCoroutineRunning("k"));
    EXPECT_EQ(journal, (Journal{"started k", "s0", "finished k stopped"}));

    // After destruction there is nothing to revive and the next start gets a new host. A
    // deactivated one must be switched on again first.
    if (host) c.revive(*host);
    CoroutineController::StartCoroutine(Ticks(&journal, "again", 1), "k", false, Callback("again"));
    EXPECT_EQ(log.Count(LogType::Error), 0u);
    Frame();
    Frame();
    EXPECT_TRUE(Wrote("cb again ended"));
  }
}

// Destroy takes effect only at the end of the frame, so the old host still exists when the start
// is made. A routine placed on it would be lost with it.
TEST_F(CoroutineControllerTest, StartingWhileTheHostIsBeingDestroyedUsesAFreshHost) {
  Engine::Ref<CoroutineWorker> old = CoroutineWorker::Instance();
  Engine::Destroy(old->gameObject());  // gone at the end of this frame
  CoroutineController::StartCoroutine(Ticks(&journal, "t", 1), "k", false, Callback("t"));
  EXPECT_NE(CoroutineWorker::Instance(), old.Get());
  Frame();
  Frame();
  EXPECT_FALSE(old);
  EXPECT_EQ(journal, (Journal{"started k", "t0", "cb t ended", "finished k ended"}));
  EXPECT_EQ(log.Count(LogType::Error), 0u);
}
