/*
 * Checks that updating about three thousand running tweens makes no heap allocation. The tweens
 * are created through Tweens, which needs a bound manager, then a few frames are run before
 * counting starts. A second count around a new tween shows that the counter does register
 * allocations.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenFakes.h"
#include "tests/support/AllocationCounter.h"

namespace Engine {
namespace {

using TweenTestSupport::FakeTransform;

// Thousands of live tweens are updated every frame: the steady state must not touch the heap.
TEST(TweenAllocationTest, UpdatingLiveTweensAllocatesNothing) {
  TweenManager manager;
  Tweens::Bind(&manager);
  std::vector<FakeTransform> objects(3000);
  int ticks = 0;
  for (size_t i = 0; i < objects.size(); ++i) {
    FakeTransform& t = objects[i];
    // Four kinds of work, 750 objects each; all loop endlessly, so none finishes during the
    // measured frames.
    switch (i % 4) {
      case 0:
        Tweens::Move(t, {1.0f, 2.0f, 3.0f}, 0.5f).SetLoops(-1, LoopType::Yoyo).OnUpdate([&ticks] {
          ++ticks;
        });
        break;
      case 1:
        Tweens::Rotate(t, {0.0f, 0.0f, 360.0f}, 1.0f, RotateMode::FastBeyond360).SetRelative().SetLoops(-1);
        break;
      case 2:
        Tweens::PunchScale(t, {0.5f, 0.5f, 0.5f}, 0.3f).SetLoops(-1, LoopType::Incremental);
        break;
      default: {
        Engine::Sequence s = Tweens::Sequence();
        s.Append(Tweens::LocalMoveX(t, 1.0f, 0.2f))
            .Join(Tweens::Scale(t, 2.0f, 0.3f))
            .AppendCallback([&ticks] { ++ticks; })
            .AppendInterval(0.1f)
            .SetLoops(-1, LoopType::Yoyo);
        break;
      }
    }
  }
  // The first updates start the tweens and may still allocate, so they run before the counter
  // exists.
  for (int i = 0; i < 5; ++i) manager.Update(0.016f, 0.016f);
  {
    ::Testing::AllocationCounter allocations;
    for (int i = 0; i < 200; ++i) manager.Update(0.016f, 0.016f);
    EXPECT_EQ(allocations.Count(), 0);
  }
  EXPECT_GT(ticks, 0);
  {
    // The counter is live: creating a tween does allocate (its driver).
    ::Testing::AllocationCounter allocations;
    Tweens::Move(objects[0], {0.0f, 0.0f, 0.0f}, 1.0f);
    EXPECT_GT(allocations.Count(), 0);
  }
  // One entry for each of the 3000 objects, as a sequence counts once whatever it holds, plus the
  // Move just made.
  EXPECT_EQ(manager.ActiveCount(), 3001);
  // The manager is a local, so it is unbound before it is destroyed and Tweens keeps no dangling
  // pointer.
  Tweens::Bind(nullptr);
}

}  // namespace
}  // namespace Engine
