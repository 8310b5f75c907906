// Counts heap allocations while a steady scene is turned into frames. Replacing the global allocation
// functions is why this lives in a file of its own; counting is off except around the measured call.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/particles/ParticleSystem.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/FrameBuilder.h"
#include "engine/scene3d/LineRenderer.h"
#include "tests/engine/render/FontFile.h"
#include "tests/engine/render/TestScene.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace Engine {
namespace {

TEST(SteadyFrame, BuildingTheSameSceneAgainDoesNotAllocate) {
  Screen::SetResolution(540, 1170);
  HeadlessPlatform platform;
  Testing::TestScene scene(platform.scene());
  GameObject& lineObject = platform.scene().CreateGameObject("Trajectory");
  LineRenderer& line = lineObject.AddComponent<LineRenderer>(16);
  line.SetWidth(0.1f);
  GameObject& sparks = platform.scene().CreateGameObject("Sparks");
  sparks.AddComponent<ParticleSystem>().Emit(30);
  FrameBuilder builder;
  builder.Font().Load(Testing::ReadUiFont());
  // The first frames size the buffers and rasterize the glyphs.
  for (int i = 0; i < 3; ++i) builder.Build(platform.scene(), 540, 1170);

  // The scene hands out its root list as a new vector; that is the only allocation left.
  g_allocations = 0;
  g_counting = true;
  std::vector<GameObject*> roots = platform.scene().RootObjects();
  g_counting = false;
  const long rootList = g_allocations.load();

  g_allocations = 0;
  g_counting = true;
  builder.Build(platform.scene(), 540, 1170);
  g_counting = false;
  EXPECT_EQ(g_allocations.load(), rootList);
  Screen::Reset();
}

}  // namespace
}  // namespace Engine
