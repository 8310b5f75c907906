/*
 * Builds render frames from small scenes and checks the lists in them, without drawing: opaque and
 * transparent meshes, and sprite batches for the ground, the effects and the overlay. A headless
 * platform supplies the scene, a test fills or changes it, and Build then turns its present state
 * into a frame. Batches are checked by counting vertices of a given shape, so the expected numbers
 * are multiples of what one shape takes. A test that changes the scene has to build again to see
 * the effect.
 */
#include "engine/render/FrameBuilder.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/log/LogCapture.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/scene3d/LineRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "tests/engine/render/FontFile.h"
#include "tests/engine/render/TestScene.h"

namespace Engine {
namespace {

using Testing::TestScene;

class FrameBuilderTest : public ::testing::Test {
 protected:
  FrameBuilderTest() {
    // The pixel figures in the tests rest on this size, whose centre is (270, 585). The platform
    // member is built before this body runs, so the size set here is the one that stands.
    Screen::SetResolution(540, 1170);
    builder.Font().Load(Testing::ReadUiFont());
  }

  // Returns a reference, so the tests finish reading one frame before they ask for the next.
  const RenderFrame& Build() { return builder.Build(platform.scene(), Screen::Width(), Screen::Height()); }

  // Counts vertices, not shapes: a quad has four, so two shadows count as 8.
  static size_t Count(const SpriteBatch& batch, SpriteShape shape) {
    size_t n = 0;
    for (const SpriteVertex& v : batch.Vertices()) n += static_cast<SpriteShape>(v.shape) == shape ? 1 : 0;
    return n;
  }
  // The colours of the batch's vertices in order of first appearance.
  static std::vector<uint32_t> ColourOrder(const SpriteBatch& batch) {
    // Compares with the last entry only: red, red, blue, red gives red, blue, red. A layer split
    // by another therefore shows up as an extra entry.
    std::vector<uint32_t> order;
    for (const SpriteVertex& v : batch.Vertices())
      if (order.empty() || order.back() != v.color) order.push_back(v.color);
    return order;
  }

  // Declared before the builder, so it is destroyed after it and the scene outlives the builder.
  HeadlessPlatform platform;
  FrameBuilder builder;
};

TEST_F(FrameBuilderTest, DrawsTheArenaThroughTheMainCamera) {
  TestScene scene(platform.scene());
  const RenderFrame& f = Build();
  ASSERT_TRUE(f.hasCamera);
  EXPECT_EQ(f.width, 540);
  EXPECT_EQ(f.viewport, (ClipRect{0, 0, 540, 1170}));
  // The platform, the enemy and the fist.
  EXPECT_EQ(f.opaque.size(), 3u);
  EXPECT_TRUE(f.transparent.empty());
  EXPECT_EQ(f.opaque[0].color, TestScene::PlatformColor);
  // Both characters stand or fly over the platform: one blob shadow each.
  EXPECT_EQ(Count(f.ground, SpriteShape::SoftDisc), 8u);
  // The bar and the label.
  EXPECT_GT(Count(f.overlay, SpriteShape::Text), 0u);
  // The bar is one rectangle made of two triangles, hence 6 vertices and not the 4 of a quad.
  EXPECT_EQ(Count(f.overlay, SpriteShape::Solid), 6u);
  EXPECT_TRUE(f.drawSky);
}

TEST_F(FrameBuilderTest, ShadowsOnlyOverAPlatformAndFadeWithHeight) {
  TestScene scene(platform.scene());
  scene.fist->transform().SetPosition(Vector3(20.0f, 0.5f, 0.0f));  // beyond the edge
  // With the fist off the platform, only the enemy's four vertices are left.
  EXPECT_EQ(Count(Build().ground, SpriteShape::SoftDisc), 4u);
  scene.enemy->transform().SetPosition(Vector3(0.0f, 12.0f, 0.0f));  // too high to cast one
  EXPECT_EQ(Count(Build().ground, SpriteShape::SoftDisc), 0u);
  scene.enemy->transform().SetPosition(Vector3(0.0f, 1.0f, 0.0f));
  scene.fist->transform().SetPosition(Vector3(0.0f, 3.0f, 0.0f));
  const RenderFrame& f = Build();
  ASSERT_EQ(Count(f.ground, SpriteShape::SoftDisc), 8u);
  // The top byte of a packed colour is its alpha, here the strength of the shadow. Vertex 0 is in
  // the first quad, the enemy's at height 1, and vertex 4 in the second, the fist's at height 3.
  uint8_t low = static_cast<uint8_t>(f.ground.Vertices()[0].color >> 24);
  uint8_t high = static_cast<uint8_t>(f.ground.Vertices()[4].color >> 24);
  EXPECT_GT(low, high);
}

// Covers five ways to be hidden: a disabled renderer, an inactive object, a material with alpha 0,
// a disabled label and a scale of zero.
TEST_F(FrameBuilderTest, HiddenThingsAreNotDrawn) {
  TestScene scene(platform.scene());
  scene.enemy->GetComponent<MeshRenderer>()->SetEnabled(false);
  scene.fist->SetActive(false);
  scene.platform->GetComponent<MeshRenderer>()->Material()->SetAlpha(0.0f);
  scene.label->SetEnabled(false);
  TestScene::Mesh(platform.scene(), "Popping", MeshNames::Sphere, Color::White(), {}, Vector3::Zero());
  const RenderFrame& f = Build();
  EXPECT_TRUE(f.opaque.empty());
  // Hidden characters must not leave their shadows behind.
  EXPECT_TRUE(f.ground.Empty());
  EXPECT_EQ(Count(f.overlay, SpriteShape::Text), 0u);
}

TEST_F(FrameBuilderTest, TransparentMeshesAreSortedFarToNear) {
  TestScene scene(platform.scene());
  // Alpha below 1 puts a mesh in the transparent list. The near cube is created first, so creation
  // order would fail the checks and only sorting by depth passes them.
  TestScene::Mesh(platform.scene(), "Near", MeshNames::Cube, {1, 1, 1, 0.5f}, {0, 0, -4}, Vector3::One());
  TestScene::Mesh(platform.scene(), "Far", MeshNames::Cube, {1, 0, 0, 0.5f}, {0, 0, 6}, Vector3::One());
  const RenderFrame& f = Build();
  ASSERT_EQ(f.transparent.size(), 2u);
  EXPECT_EQ(f.transparent[0].color, Color(1, 0, 0, 0.5f));
  EXPECT_GT(f.transparent[0].depth, f.transparent[1].depth);
}

TEST_F(FrameBuilderTest, SplashQuadsLieOnTheGroundAsSplats) {
  TestScene scene(platform.scene());
  TestScene::Mesh(platform.scene(), "Enemy/Splash2", MeshNames::Quad, {0.9f, 0.6f, 0.1f, 0.9f}, {1, 0.02f, 1},
                  {2, 1, 2});
  // A quad of the same size in the same place, but without the splash's name and colour, to show
  // that not every quad becomes a splat.
  TestScene::Mesh(platform.scene(), "Tile", MeshNames::Quad, {1, 1, 1, 1}, {1, 0.02f, 1}, {2, 1, 2});
  const RenderFrame& f = Build();
  ASSERT_EQ(Count(f.ground, SpriteShape::Splat), 4u);
  EXPECT_EQ(f.opaque.size(), 4u);  // the plain quad is a mesh
  for (const SpriteVertex& v : f.ground.Vertices()) {
    // The characters' shadows are in the ground batch too and have other positions.
    if (static_cast<SpriteShape>(v.shape) != SpriteShape::Splat) continue;
    EXPECT_NEAR(v.position.y, 0.02f, 1e-5f);
    // The splat is centred on x 1 and 2 wide, so its corners lie at x 0 and 2, each 1 from the
    // centre.
    EXPECT_NEAR(std::fabs(v.position.x - 1.0f), 1.0f, 1e-4f);
  }
}

TEST_F(FrameBuilderTest, WarnsOnceAboutAnUnknownMesh) {
  TestScene scene(platform.scene());
  LogCapture log;
  TestScene::Mesh(platform.scene(), "Teapot", "Teapot", Color::White(), {}, Vector3::One());
  // The same unknown mesh is met in two frames, yet the count below stays at one. Otherwise a
  // single bad name would fill the log frame after frame.
  Build();
  Build();
  EXPECT_EQ(log.Count(LogType::Warning), 1u);
  EXPECT_TRUE(log.Contains("Teapot"));
}

TEST_F(FrameBuilderTest, LinesAndParticlesFaceTheCamera) {
  TestScene scene(platform.scene());
  GameObject& lineObject = platform.scene().CreateGameObject("Trajectory");
  LineRenderer& line = lineObject.AddComponent<LineRenderer>(3);
  line.SetPositions(std::vector<Vector3>{{0, 0.5f, 0}, {1, 0.5f, 2}, {2, 0.5f, 3}});
  line.SetWidth(0.2f);
  GameObject& burst = platform.scene().CreateGameObject("Hit");
  ParticleSystem& particles = burst.AddComponent<ParticleSystem>();
  particles.Emit(5);
  const RenderFrame& f = Build();
  // Three points with two vertices each, one on either side of the line. The 20 below are five
  // particles of four.
  EXPECT_EQ(Count(f.effects, SpriteShape::Line), 6u);
  ASSERT_EQ(Count(f.effects, SpriteShape::Ellipse), 20u);
  const Vector3 forward = scene.camera->transform().Forward();
  const auto& v = f.effects.Vertices();
  // The lines come first in the batch, so this skips to the first particle. The ASSERT above makes
  // sure there is one; without it the loop could run past the end.
  size_t first = 0;
  while (static_cast<SpriteShape>(v[first].shape) != SpriteShape::Ellipse) ++first;
  for (size_t i = first; i + 3 < v.size(); i += 4) {
    // The edges from corner 0 to corners 1 and 3 span the quad, so their cross product is its
    // normal.
    Vector3 normal =
        Vector3::Cross(v[i + 1].position - v[i].position, v[i + 3].position - v[i].position).Normalized();
    // A dot product of 1 or -1 means the quad is square to the view direction; fabs accepts either
    // winding.
    EXPECT_NEAR(std::fabs(Vector3::Dot(normal, forward)), 1.0f, 1e-4f);
  }
}

// Layers draw from the lowest sorting order up; equal orders keep scene order; a nested canvas
// belongs to its parent's layer unless it overrides sorting; a disabled canvas draws nothing.
TEST_F(FrameBuilderTest, CanvasesDrawInSortingOrder) {
  Scene& s = platform.scene();
  // Each canvas holds one image in a colour of its own, so the order of colours in the batch is
  // the order of the canvases.
  auto canvas = [&](const std::string& name, int order, Color color, Transform* parent = nullptr) -> Canvas& {
    GameObject& go = s.CreateGameObjectWith<RectTransform>(name, parent);
    Canvas& c = go.AddComponent<Canvas>();
    c.SetSortingOrder(order);
    GameObject& child = TestScene::Element(s, name + "/Image", go.transform(), {0.5f, 0.5f}, {10, 10});
    child.AddComponent<Image>().SetColor(color);
    return c;
  };
  const Color red(1, 0, 0, 1), blue(0, 0, 1, 1), green(0, 1, 0, 1), yellow(1, 1, 0, 1), cyan(0, 1, 1, 1),
      grey(0.5f, 0.5f, 0.5f, 1);
  canvas("A", 5, red);
  Canvas& b = canvas("B", 1, blue);
  canvas("C", 5, green);
  canvas("Top", 10, yellow, &b.transform()).SetOverrideSorting(true);
  canvas("Inner", 99, cyan, &b.transform());
  canvas("Off", -3, grey).SetEnabled(false);
  const RenderFrame& f = Build();
  // B is lowest at 1 and takes Inner with it, whose 99 has no effect without the override. A and C
  // tie at 5 and stay in creation order. Top overrides, so it leaves its parent and comes last at
  // 10. Off would lead at -3 if it were enabled.
  const std::vector<uint32_t> expected = {SpriteVertex::Pack(blue), SpriteVertex::Pack(cyan),
                                          SpriteVertex::Pack(red), SpriteVertex::Pack(green),
                                          SpriteVertex::Pack(yellow)};
  EXPECT_EQ(ColourOrder(f.overlay), expected);
}

TEST_F(FrameBuilderTest, MasksClipTheirChildrenOnly) {
  Scene& s = platform.scene();
  GameObject& root = s.CreateGameObjectWith<RectTransform>("Canvas");
  root.AddComponent<Canvas>();
  GameObject& panel = TestScene::Element(s, "Table", root.transform(), {0.5f, 0.5f}, {200, 100});
  panel.AddComponent<RectMask>();
  // Twice as wide as the mask around it, so it sticks out on both sides and needs the clip.
  GameObject& row = TestScene::Element(s, "Row", panel.transform(), {0.5f, 0.5f}, {400, 40});
  row.AddComponent<Image>();
  GameObject& free = TestScene::Element(s, "Free", root.transform(), {0.5f, 0.1f}, {400, 40});
  free.AddComponent<Image>();
  const RenderFrame& f = Build();
  // Clipped and unclipped sprites cannot share a draw, so the two images make two, in scene order.
  ASSERT_EQ(f.overlay.Draws().size(), 2u);
  const SpriteDraw& clipped = f.overlay.Draws()[0];
  EXPECT_TRUE(clipped.clipped);
  // The mask is centred on the screen, so its corner is half its size from (270, 585): (170, 535).
  EXPECT_EQ(clipped.clip, (ClipRect{270 - 100, 585 - 50, 200, 100}));
  EXPECT_FALSE(f.overlay.Draws()[1].clipped);
}

TEST_F(FrameBuilderTest, CanvasGroupsFadeTheirGraphics) {
  TestScene scene(platform.scene());
  CanvasGroup& group = scene.bar->gameObject().AddComponent<CanvasGroup>();
  group.SetAlpha(0.5f);
  const RenderFrame& half = Build();
  ASSERT_EQ(Count(half.overlay, SpriteShape::Solid), 6u);
  // Half of 255 is 127.5, which rounds to 128 in the alpha byte. Vertex 0 belongs to the bar.
  EXPECT_EQ(half.overlay.Vertices()[0].color >> 24, 128u);
  group.SetAlpha(0.0f);
  // At alpha 0 the graphic is left out of the batch and not merely drawn invisibly.
  EXPECT_EQ(Count(Build().overlay, SpriteShape::Solid), 0u);
}

TEST_F(FrameBuilderTest, WorldSpaceTextIsDrawnInTheScene) {
  TestScene scene(platform.scene());
  GameObject& go = platform.scene().CreateGameObjectWith<RectTransform>("CoinText");
  go.AddComponent<Canvas>().SetRenderMode(RenderMode::WorldSpace);
  RectTransform& rect = TestScene::Rect(go);
  rect.SetSizeDelta({200, 60});
  // Shrinks 200 x 60 units to 2 x 0.6 in the world, so the box reaches 0.3 above and below its
  // centre. That is why the vertices are expected within 0.5 of y 1.
  rect.SetLocalScale(Vector3(0.01f, 0.01f, 0.01f));
  rect.SetPosition(Vector3(0, 1, 0));
  go.AddComponent<Text>().SetText("+25");
  const RenderFrame& f = Build();
  // Three characters of four vertices each, and they go to the effects batch, not the overlay.
  EXPECT_EQ(Count(f.effects, SpriteShape::Text), 12u);
  for (const SpriteVertex& v : f.effects.Vertices()) EXPECT_NEAR(v.position.y, 1.0f, 0.5f);
}

TEST_F(FrameBuilderTest, WithoutACameraOnlyTheOverlayIsDrawn) {
  TestScene scene(platform.scene());
  // Meshes and shadows need a camera to be seen through; the overlay is placed in screen pixels
  // and does without one.
  scene.camera->SetEnabled(false);
  const RenderFrame& f = Build();
  EXPECT_FALSE(f.hasCamera);
  EXPECT_TRUE(f.opaque.empty());
  EXPECT_TRUE(f.ground.Empty());
  EXPECT_FALSE(f.overlay.Empty());
}

}  // namespace
}  // namespace Engine
