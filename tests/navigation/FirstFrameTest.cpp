#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/core/Context.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/SpriteVertex.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiBuilder.h"
#include "tests/navigation/NavigationTestSupport.h"

namespace NavTest {
namespace {

// A view's first drawn frame, seen where the renderer sees it: in the frame built for drawing at the
// end of the first frame the view is active, measured by the drawn width of a picture it holds.
class FirstFrameWatch {
 public:
  FirstFrameWatch(NavWorld& world, Engine::GameObject& view, Engine::Color color)
      : _world(world), _view(view), _color(Engine::SpriteVertex::Pack(color)) {
    _hook = world.platform.context().AddHook(Engine::FramePhase::Render, [this] { Watch(); });
  }
  ~FirstFrameWatch() { _world.platform.context().RemoveHook(_hook); }

  void Rearm() { seen = false; }
  // The picture's drawn width now.
  float DrawnWidth() {
    const Engine::RenderFrame& frame =
        _builder.Build(_world.platform.scene(), Engine::Screen::Width(), Engine::Screen::Height());
    float left = std::numeric_limits<float>::max(), right = std::numeric_limits<float>::lowest();
    for (const Engine::SpriteVertex& vertex : frame.overlay.Vertices()) {
      if (vertex.color != _color) continue;
      left = std::min(left, vertex.position.x);
      right = std::max(right, vertex.position.x);
    }
    return right > left ? right - left : 0.0f;
  }

  bool seen = false;
  float scale = 0.0f;
  float width = 0.0f;

 private:
  void Watch() {
    if (seen || !_view.ActiveInHierarchy()) return;
    seen = true;
    scale = _view.transform().LocalScale().x;
    width = DrawnWidth();
  }

  NavWorld& _world;
  Engine::GameObject& _view;
  uint32_t _color;
  uint64_t _hook = 0;
  Engine::FrameBuilder _builder;
};

constexpr Engine::Color Card{0.2f, 0.45f, 0.9f, 1.0f};

template <class View>
View& AddPictureView(NavWorld& world, Nav::ContentManagerBase& manager, Engine::Transform& root,
                     const std::string& type) {
  Engine::Scene& scene = world.platform.scene();
  Engine::RectTransform& rect =
      Engine::UiBuilder::Element(scene, type, &root, {600.0f, 400.0f}, {0.0f, 0.0f});
  View& view = rect.gameObject().AddComponent<View>();
  Engine::RectTransform& card =
      Engine::UiBuilder::Element(scene, "Card", &rect, {600.0f, 400.0f}, {0.0f, 0.0f});
  Engine::UiBuilder::Picture(card, Card);
  rect.gameObject().SetActive(false);
  manager.AddDefinition(type, &view);
  return view;
}

// Opening grows a popup from 0.3 of its size (0.3 s, OutBack): its first drawn frame must show it
// small, on its first showing as on every later one, never at full size and then shrunk.
TEST(FirstFrameTest, APopupIsFirstDrawnAtItsStartScaleOnItsFirstShowingAndOnEveryLaterOne) {
  NavWorld world;
  TestPopup& popup = AddPictureView<TestPopup>(world, *world.popups, *world.popupRoot, "Shop");
  FirstFrameWatch watch(world, popup.gameObject(), Card);
  for (int showing = 1; showing <= 2; ++showing) {
    watch.Rearm();
    world.popups->Register("Shop");
    world.Settle(0.6);
    ASSERT_TRUE(watch.seen) << "showing " << showing;
    const float open = watch.DrawnWidth();
    ASSERT_GT(open, 0.0f);
    EXPECT_GE(watch.scale, 0.3f) << "showing " << showing;
    EXPECT_LT(watch.scale, 0.5f) << "showing " << showing;
    EXPECT_NEAR(watch.width / open, watch.scale, 0.01f) << "showing " << showing;
    EXPECT_EQ(popup.transform().LocalScale().x, 1.0f);
    world.popups->Close();
    world.Settle(0.5);
  }
}

TEST(FirstFrameTest, AnAnimatedOverlayIsFirstDrawnAtItsStartScaleAndAStillOneAtFullSize) {
  const struct {
    bool animated;
    float lowest, highest;
  } cases[] = {{true, 0.3f, 0.5f}, {false, 1.0f, 1.0f}};
  for (const auto& c : cases) {
    NavWorld world;
    TestOverlay& overlay = AddPictureView<TestOverlay>(world, *world.overlays, *world.overlayRoot, "Badge");
    FirstFrameWatch watch(world, overlay.gameObject(), Card);
    world.overlays->Open(std::make_shared<Nav::OverlayParams>("Badge", false, true, c.animated));
    world.Settle(0.6);
    ASSERT_TRUE(watch.seen);
    EXPECT_GE(watch.scale, c.lowest) << "animated " << c.animated;
    EXPECT_LE(watch.scale, c.highest) << "animated " << c.animated;
    EXPECT_NEAR(watch.width / watch.DrawnWidth(), watch.scale, 0.01f) << "animated " << c.animated;
  }
}

}  // namespace
}  // namespace NavTest
