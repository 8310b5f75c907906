#include <gtest/gtest.h>

#include "engine/particles/ParticleSystem.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/FrameBuilder.h"
#include "engine/scene3d/LineRenderer.h"
#include "tests/engine/render/FontFile.h"
#include "tests/engine/render/TestScene.h"
#include "tests/support/AllocationCounter.h"

namespace Engine {
namespace {

// A steady scene turned into frames again and again: after the first frames nothing touches the heap.
TEST(SteadyFrame, BuildingTheSameSceneAgainDoesNotAllocate) {
  HeadlessPlatform platform;
  Screen::SetResolution(540, 1170);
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

  ::Testing::AllocationCounter allocations;
  builder.Build(platform.scene(), 540, 1170);
  EXPECT_EQ(allocations.Count(), 0);
}

}  // namespace
}  // namespace Engine
