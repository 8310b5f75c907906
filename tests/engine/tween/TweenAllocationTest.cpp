#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenFakes.h"

// Counts heap allocations while `counting` is set. Replacing new and delete together keeps the pairs
// matched for the sanitizers.
namespace {
bool counting = false;
long allocations = 0;

void* Allocate(std::size_t size) {
  if (counting) ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (counting) ++allocations;
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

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
  for (int i = 0; i < 5; ++i) manager.Update(0.016f, 0.016f);
  allocations = 0;
  counting = true;
  for (int i = 0; i < 200; ++i) manager.Update(0.016f, 0.016f);
  counting = false;
  EXPECT_EQ(allocations, 0);
  EXPECT_GT(ticks, 0);
  // The hook itself is live: creating a tween does allocate (its driver).
  counting = true;
  Tweens::Move(objects[0], {0.0f, 0.0f, 0.0f}, 1.0f);
  counting = false;
  EXPECT_GT(allocations, 0);
  EXPECT_EQ(manager.ActiveCount(), 3001);
  Tweens::Bind(nullptr);
}

}  // namespace
}  // namespace Engine
