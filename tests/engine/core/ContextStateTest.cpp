/*
 * Tests where engine state lives: in process-wide facades that register a reset function, or in a
 * context that has its own slots, settings, bindings and random generator. A registrar defined in
 * the file supplies a facade whose value and reset count the tests can watch. Static calls such as
 * Time and Application act on the current context, so the tests switch contexts and check what
 * each one sees. Facade resets depend on how many contexts are alive, so contexts must not leak
 * from one test into the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Context.h"
#include "engine/core/StaticFacades.h"
#include "engine/log/LogCapture.h"
#include "engine/math/Random.h"
#include "engine/time/Time.h"

namespace Engine {
namespace {

// A facade's process-wide state as the game's facades keep it: one value and how often it was reset.
int g_value = 0;
// Every context that starts or ends alone adds to this count, so tests compare it with a value
// taken beforehand and not with a fixed number.
int g_resets = 0;
// Registered while the program's statics are initialised, before any test runs, and it stays
// registered for the whole process.
const StaticFacades::Registrar contextStateTestRegistrar("ContextStateTest", [] {
  g_value = 0;
  ++g_resets;
});

struct Counter {
  int value = 0;
};

TEST(StaticFacadesTest, ARegistrarRegistersItsResetOnceAndResetAllRunsIt) {
  std::vector<std::string> names = StaticFacades::Names();
  EXPECT_EQ(std::count(names.begin(), names.end(), "ContextStateTest"), 1);
  g_value = 7;
  const int before = g_resets;
  StaticFacades::ResetAll();
  EXPECT_EQ(g_value, 0);
  EXPECT_EQ(g_resets, before + 1);
}

TEST(StaticFacadesTest, ASecondRegistrationOfANameReplacesTheFirst) {
  int first = 0, second = 0;
  StaticFacades::Register("ContextStateTest.Replaced", [&first] { ++first; });
  StaticFacades::Register("ContextStateTest.Replaced", [&second] { ++second; });
  StaticFacades::ResetAll();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  // The stored reset refers to this test's locals. Replacing it with an empty function keeps a
  // later ResetAll from writing to them after they are gone.
  StaticFacades::Register("ContextStateTest.Replaced", {});
}

TEST(StaticFacadesTest, AResetThatThrowsIsLoggedAndTheOthersStillRun) {
  LogCapture log;
  StaticFacades::Register("ContextStateTest.Throws", [] { throw std::runtime_error("broken"); });
  g_value = 3;
  StaticFacades::ResetAll();
  EXPECT_EQ(g_value, 0);
  EXPECT_EQ(log.Count(LogType::Error), 1u);
  // Without this, every later reset in the process would throw and log an error again, upsetting
  // tests that count errors.
  StaticFacades::Register("ContextStateTest.Throws", {});
}

// The first context of the process and the last one to go reset the facades; one made while another
// lives shares them with it and resets nothing.
TEST(StaticFacadesTest, TheFirstContextAndTheLastToGoResetTheFacades) {
  // If a context were already alive, the one made below would not be the first and would reset
  // nothing.
  ASSERT_EQ(Context::LiveCount(), 0);
  g_value = 5;
  const int before = g_resets;
  auto first = std::make_unique<Context>();
  EXPECT_EQ(g_value, 0) << "a new game starts clean";
  EXPECT_EQ(g_resets, before + 1);

  g_value = 6;
  auto second = std::make_unique<Context>();
  EXPECT_EQ(Context::LiveCount(), 2);
  EXPECT_EQ(g_value, 6) << "a context beside a running one shares the facades";
  // The second context goes while the first still runs, so the shared value must survive.
  second.reset();
  EXPECT_EQ(g_value, 6);
  EXPECT_EQ(g_resets, before + 1);

  first.reset();
  EXPECT_EQ(g_value, 0) << "nothing of the game outlives its last context";
  EXPECT_EQ(g_resets, before + 2);
  EXPECT_EQ(Context::LiveCount(), 0);
}

TEST(ContextStateTest, SlotsAreMadeOnFirstUseAndBelongToTheirContext) {
  Context a;
  Context b;
  // The first use makes a default Counter in a alone, so b's own counter still reads 0. Later uses
  // return the same object.
  a.Slot<Counter>().value = 3;
  EXPECT_EQ(a.Slot<Counter>().value, 3);
  EXPECT_EQ(b.Slot<Counter>().value, 0);
  EXPECT_EQ(&a.Slot<Counter>(), &a.Slot<Counter>());
}

TEST(ContextStateTest, TheFacadesFollowTheCurrentContextAndAFrameMakesItsContextCurrent) {
  Context a;
  Context b;
  a.MakeCurrent();
  Application::SetTargetFrameRate(30);
  Application::SetVersion("1.2.3");
  Time::SetTimeScale(0.5f);
  b.MakeCurrent();
  // b has never been configured and shows the defaults, whatever was set while a was current.
  EXPECT_EQ(Application::TargetFrameRate(), -1);
  EXPECT_EQ(Application::Version(), "0.1.0");
  EXPECT_EQ(Time::TimeScale(), 1.0f);

  // Nothing calls MakeCurrent(a) here: running the frame is what switches back to a.
  a.RunFrame(0.1);
  EXPECT_EQ(Context::Current(), &a);
  EXPECT_EQ(Application::TargetFrameRate(), 30);
  EXPECT_EQ(Application::Version(), "1.2.3");
  EXPECT_EQ(Time::TimeScale(), 0.5f);
  EXPECT_EQ(a.App().targetFrameRate, 30);
  EXPECT_EQ(b.App().targetFrameRate, -1);
}

TEST(ContextStateTest, BindingsRunWhenTheirContextBecomesCurrentAndUndoWhenItStopsBeing) {
  std::vector<std::string> journal;
  auto a = std::make_unique<Context>();
  Context b;
  a->MakeCurrent();
  // a is already current, so its bind function runs at once, while b's waits until b becomes
  // current. On a switch the old context unbinds before the new one binds.
  a->AddBinding([&] { journal.push_back("bind a"); }, [&] { journal.push_back("unbind a"); });
  b.AddBinding([&] { journal.push_back("bind b"); }, [&] { journal.push_back("unbind b"); });
  b.MakeCurrent();
  b.MakeCurrent();  // already current: nothing
  a->MakeCurrent();
  // Destroying the current context unbinds it and leaves none current; b is alive but does not
  // step in.
  a.reset();
  EXPECT_EQ(journal,
            (std::vector<std::string>{"bind a", "unbind a", "bind b", "unbind b", "bind a", "unbind a"}));
  EXPECT_EQ(Context::Current(), nullptr);
}

// Each context draws from its own generator, a copy of the process's when it was made: seeding before
// the platform exists still seeds the game, and one game's draws do not move another's sequence.
TEST(ContextStateTest, EachContextHasItsOwnRandomSequence) {
  Random::InitState(99);
  // Taken before either context exists, this is the state that both copies start from.
  const RandomGenerator::State seeded = Random::GetState();
  Context a;
  Context b;
  a.MakeCurrent();
  const float first = Random::Value();
  (void)Random::Value();
  b.MakeCurrent();
  EXPECT_EQ(Random::Value(), first) << "b starts where the process was, whatever a drew";
  a.MakeCurrent();
  // With a current, this reseeds a's generator only; b and the process keep theirs.
  Random::InitState(5);
  b.MakeCurrent();
  EXPECT_NE(b.Generator().GetState(), a.Generator().GetState());
  EXPECT_EQ(Random::ProcessGenerator().GetState(), seeded) << "the contexts' draws leave the process's alone";
}

}  // namespace
}  // namespace Engine
