#include "game/ui/ScientificNumberAnimator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Context.h"
#include "engine/core/GameObject.h"

using Quenzo::FloatingPoint::ScientificFloat;
using Quenzo::FloatingPoint::ScientificNumberAnimator;

namespace {

// Being a Behaviour, it sits on a game object that a test can deactivate. It keeps the whole write
// history, so redundant or missing writes show as well as the last text.
struct FakeText : Engine::Behaviour {
  std::vector<std::string> writes;
  void SetText(const std::string& text) { writes.push_back(text); }
};

class ScientificNumberAnimatorTest : public ::testing::Test {
 protected:
  ScientificNumberAnimatorTest() { context.MakeCurrent(); }
  void Frames(int n, double dt = 0.1) {
    // RunFrame gets the accumulated time, not the step, so now carries on from one call to the
    // next.
    for (int i = 0; i < n; ++i) context.RunFrame(now += dt);
  }
  // Must be declared before text, whose initialiser creates the label in this context's scene.
  Engine::Context context;
  double now = 0.0;
  FakeText& text = context.scene().CreateGameObject("label").AddComponent<FakeText>();
};

}  // namespace

TEST_F(ScientificNumberAnimatorTest, ShowsTheValueAtOnceWithTheDefaultFormatter) {
  ScientificNumberAnimator animator(text, ScientificFloat(1500));
  ASSERT_EQ(text.writes.size(), 1u);
  EXPECT_EQ(text.writes.back(), "1.5K");
  animator.SetFormat([](const ScientificFloat& v) { return "$" + v.ToString(); });
  // Setting a format rewrites the text at once, though the value is unchanged.
  EXPECT_EQ(text.writes.size(), 2u);
}

TEST_F(ScientificNumberAnimatorTest, ZeroTimerCompletesBeforeReturning) {
  ScientificNumberAnimator animator(text, ScientificFloat(0));
  bool done = false;
  animator.UpdateValue(ScientificFloat(2000), 0.0f, [&] { done = true; });
  EXPECT_TRUE(done);
  EXPECT_TRUE(animator.GetValue() == ScientificFloat(2000));
  EXPECT_EQ(text.writes.back(), "2K");
}

TEST_F(ScientificNumberAnimatorTest, RollsOverTheTimerAndLandsExactlyOnTheTarget) {
  ScientificNumberAnimator animator(text, ScientificFloat(0));
  int completions = 0;
  animator.UpdateComplete.Add([&] { ++completions; });
  // 0.35 s is no multiple of the 0.1 s frame, so no frame falls on the end. After one frame the
  // value is near 1000 * 0.1 / 0.35 = 285.7.
  animator.UpdateValue(ScientificFloat(1000), 0.35f);
  Frames(1);
  EXPECT_NEAR(static_cast<double>(animator.GetValue()), 1000.0 * 0.1 / 0.35, 0.5);
  Frames(2);
  EXPECT_EQ(completions, 0);
  Frames(1);  // 0.4 s: the last step overshoots and the final assignment corrects it
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(animator.GetValue() == ScientificFloat(1000));
  EXPECT_EQ(text.writes.back(), "1K");
}

TEST_F(ScientificNumberAnimatorTest, ReplacedUpdateDeliversItsCallbackWhenTheLaterOneCompletes) {
  ScientificNumberAnimator animator(text, ScientificFloat(0));
  std::vector<std::string> calls;
  animator.UpdateValue(ScientificFloat(100), 1.0f, [&] { calls.push_back("first"); });
  Frames(2);
  // Replaces the first update at 0.2 s of its 1.0 s. Its callback is held back, then delivered
  // ahead of the second one.
  animator.UpdateValue(ScientificFloat(500), 0.2f, [&] { calls.push_back("second"); });
  EXPECT_TRUE(calls.empty());
  Frames(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  EXPECT_TRUE(animator.GetValue() == ScientificFloat(500));
}

TEST_F(ScientificNumberAnimatorTest, DeactivatedTextEndsTheRunAndDisposeDeliversTheCallback) {
  ScientificNumberAnimator animator(text, ScientificFloat(0));
  bool done = false;
  animator.UpdateValue(ScientificFloat(100), 0.5f, [&] { done = true; });
  Frames(1);
  text.gameObject().SetActive(false);
  text.gameObject().SetActive(true);
  // One more second is well past the 0.5 s timer, so reactivating the object did not resume the
  // run.
  Frames(10);
  EXPECT_FALSE(done);
  EXPECT_FALSE(animator.GetValue() == ScientificFloat(100));
  animator.Dispose();
  EXPECT_TRUE(done);
}
