#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "engine/spline/SplineComputer.h"
#include "engine/spline/TubeGenerator.h"
#include "tests/engine/spline/SplineTestSupport.h"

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

using SplineTest::SplineFixture;

class SplineAllocationTest : public SplineFixture {};

// While aiming, the arm's points move every frame and the trajectory and tube are rebuilt from
// them: after the first frame none of it touches the heap.
TEST_F(SplineAllocationTest, BendingTheArmEveryFrameAllocatesNothing) {
  SplineComputer& arm = MakeSpline({{0, 0, 0}, {0, 0, 0.5f}, {0, 0, 1}});
  TubeGenerator& tube = arm.gameObject().AddComponent<TubeGenerator>();
  Vector3 line[48];
  auto frame = [&](int i) {
    float reach = 1.0f + 0.01f * static_cast<float>(i);
    arm.SetPointPosition(1, {0.02f * static_cast<float>(i), 0, reach * 0.5f});
    arm.SetPointPosition(2, {0, 0, reach});
    arm.EvaluatePositions(line, 0.0f, 47.0f / 48.0f);
    tube.SetClipTo(static_cast<float>(i % 10) / 10.0f + 0.05f);
    tube.Rebuild();
  };
  frame(0);
  counting = true;
  allocations = 0;
  for (int i = 1; i < 100; ++i) frame(i);
  counting = false;
  EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace Engine
