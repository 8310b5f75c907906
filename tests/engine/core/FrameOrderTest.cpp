/*
 * Tests the order of work within a frame and the number of fixed steps per frame. Hooks, a
 * behaviour and a coroutine all write to one journal, so their order relative to each other is
 * visible. Time is passed in by hand, which makes the count of 0.02 s fixed steps exact.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Objects.h"
#include "engine/routine/Wait.h"
#include "tests/engine/core/CoreTestSupport.h"

using EngineTest::SteppedContext;
using Journal = std::vector<std::string>;

namespace {
struct Phases : Engine::Behaviour {
  // Set right after the component is added and before the first step. That is early enough,
  // because no notification overridden here comes before Start.
  Journal* out;
  void Start() override { out->push_back("Start"); }
  void FixedUpdate() override { out->push_back("FixedUpdate"); }
  void Update() override { out->push_back("Update"); }
  void LateUpdate() override { out->push_back("LateUpdate"); }
  void OnDestroy() override { out->push_back("OnDestroy"); }
};
}  // namespace

// The documented order of one frame, observed from every side at once.
TEST(FrameOrderTest, OneFrameRunsItsPhasesInTheDocumentedOrder) {
  Journal out;
  SteppedContext world;
  auto& context = world.context;
  context.AddHook(Engine::FramePhase::Input, [&] { out.push_back("input"); });
  context.AddHook(Engine::FramePhase::FixedStep, [&] { out.push_back("physics"); });
  context.AddHook(Engine::FramePhase::Tweens, [&] { out.push_back("tweens"); });
  context.AddHook(Engine::FramePhase::Render, [&] { out.push_back("render"); });
  context.AddHook(Engine::FramePhase::EndOfFrame, [&] { out.push_back("end of frame"); });
  auto& phases = world.scene().CreateGameObject("o").AddComponent<Phases>();
  phases.out = &out;
  // The journal is passed as a parameter and not captured: a coroutine copies its parameters into
  // its own frame, while captures would die with the temporary lambda.
  phases.StartCoroutine([](Journal* o) -> Engine::Routine {
    co_yield Engine::Wait::NextFrame();
    o->push_back("routine");
    co_yield Engine::Wait::FixedStep();
    o->push_back("routine after physics");
  }(&out));
  // A frame of 0.02 s holds exactly one fixed step.
  world.Step(1, 0.02);
  EXPECT_EQ(out, (Journal{"input", "Start", "FixedUpdate", "physics", "Update", "routine", "tweens",
                          "LateUpdate", "render", "end of frame"}));
  out.clear();
  Engine::Destroy(phases.gameObject());
  world.Step(1, 0.02);
  // Destroy requested: no more updates, the routine still ends its step, OnDestroy at the end.
  EXPECT_EQ(out, (Journal{"input", "physics", "routine after physics", "tweens", "render", "OnDestroy",
                          "end of frame"}));
}

TEST(FrameOrderTest, FixedStepsFollowGameTime) {
  SteppedContext world;
  int steps = 0;
  world.context.AddHook(Engine::FramePhase::FixedStep, [&] { ++steps; });
  world.Step(1, 0.05);  // 2 whole steps, 0.01 carried over
  EXPECT_EQ(steps, 2);
  // The 0.01 carried over and this 0.01 make up the third step.
  world.Step(1, 0.01);
  EXPECT_EQ(steps, 3);
  // At a time scale of 0 game time stands still, so ten more frames add no step.
  world.context.Clock().SetTimeScale(0.0f);
  world.Step(10, 0.05);
  EXPECT_EQ(steps, 3);
}

TEST(FrameOrderTest, HookRemovedByAnotherHookInTheSamePhaseDoesNotRun) {
  SteppedContext world;
  int ran = 0;
  uint64_t second = 0;
  // The hook captures second by reference, because the id it removes is only known once the next
  // hook has been added.
  world.context.AddHook(Engine::FramePhase::Render, [&] { world.context.RemoveHook(second); });
  second = world.context.AddHook(Engine::FramePhase::Render, [&] { ++ran; });
  world.Step();
  EXPECT_EQ(ran, 0);
}
