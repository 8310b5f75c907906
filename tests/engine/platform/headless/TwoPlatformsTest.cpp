/*
 * Checks that the state behind the static facades belongs to one engine and not to the process.
 * ChangeEverything alters that state in the current context and ExpectFresh looks for the
 * untouched values, so the two must be kept in step when a facade gains state. The tests use them
 * on engines that follow each other and on engines that live side by side. A facade call reaches
 * whichever context is current, which changes through construction, MakeCurrent or a step.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Context.h"
#include "engine/math/Random.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/headless/HeadlessPointer.h"
#include "engine/resources/Resources.h"
#include "engine/scene3d/RenderSettings.h"
#include "engine/storage/Prefs.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/Screen.h"

namespace Engine {
namespace {

// Changes every piece of engine state behind a static facade, in the current context.
void ChangeEverything() {
  // This and the DPI change below each raise Screen::Changed, which accounts for the two changes
  // the side by side test counts.
  Screen::SetResolution(720, 1280);
  Screen::SetDpi(160.0f);
  RenderSettings::SetAmbientLight(Color::Red());
  RenderSettings::SetSkybox(Material::Create("Sky/Test"));
  // Leaves one unconsumed sample in the queue, at a position the side by side test looks for again
  // later.
  PointerInput::Push(
      PointerEvent{PointerPhase::Down, {10.0f, 20.0f}, 0, PointerKind::Touch, InputButton::Left});
  PointerInput::SetMultiTouchEnabled(false);
  Application::SetTargetFrameRate(30);
  Time::SetTimeScale(0.25f);
  Prefs::SetInt("key", 1);
  Random::InitState(42);
}

// What a fresh engine reports through its facades.
void ExpectFresh() {
  EXPECT_EQ(Screen::Width(), Screen::DefaultWidth);
  EXPECT_EQ(Screen::Height(), Screen::DefaultHeight);
  EXPECT_EQ(Screen::Dpi(), Screen::DefaultDpi);
  EXPECT_EQ(RenderSettings::Skybox(), nullptr);
  EXPECT_NE(RenderSettings::AmbientLight(), Color::Red());
  EXPECT_EQ(PointerInput::Pending(), 0u);
  EXPECT_TRUE(PointerInput::MultiTouchEnabled());
  EXPECT_EQ(Application::TargetFrameRate(), -1);
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_FALSE(Prefs::HasKey("key"));
  // A new context starts from the state of the process generator, so seeding another engine with
  // 42 must not have touched that generator.
  EXPECT_EQ(Random::GetState(), Random::ProcessGenerator().GetState());
}

TEST(TwoPlatformsTest, ASecondEngineMadeAfterTheFirstStartsClean) {
  auto first = std::make_unique<HeadlessPlatform>();
  ChangeEverything();
  first->Step(3);
  // The first engine is gone before the second is built, so anything still changed would have to
  // have outlived it in the process.
  first.reset();

  HeadlessPlatform second;
  ExpectFresh();
  EXPECT_EQ(Time::FrameCount(), 0);
}

// Two engines side by side: each facade reads and writes the current one's state, a frame makes its
// engine current, and a screen change is heard by the subscribers of that engine only.
TEST(TwoPlatformsTest, TwoEnginesSideBySideKeepTheirStateApart) {
  HeadlessPlatform a;
  HeadlessPlatform b;
  EXPECT_EQ(Context::Current(), &b.context()) << "a new platform is current";
  int aChanges = 0, bChanges = 0;
  // Subscribe attaches to the current context's event, so each engine is made current before its
  // own subscription.
  a.context().MakeCurrent();
  Connection aScreen = Screen::Changed.Subscribe([&aChanges] { ++aChanges; });
  b.context().MakeCurrent();
  Connection bScreen = Screen::Changed.Subscribe([&bChanges] { ++bChanges; });

  a.context().MakeCurrent();
  EXPECT_EQ(Tweens::Bound(), &a.runtime().tweens());
  EXPECT_EQ(Prefs::Bound(), &a.runtime().store());
  EXPECT_EQ(Resources::Bound(), &a.runtime().resources());
  ChangeEverything();
  EXPECT_EQ(aChanges, 2);
  EXPECT_EQ(bChanges, 0);
  // The first draw after the seed 42 set in ChangeEverything; the end of the test seeds again and
  // expects the same number.
  const float aDraw = Random::Value();

  // No MakeCurrent here on purpose: a is still current, and the step alone must switch to b.
  b.Step(2);
  EXPECT_EQ(Context::Current(), &b.context());
  EXPECT_EQ(Tweens::Bound(), &b.runtime().tweens());
  EXPECT_EQ(Prefs::Bound(), &b.runtime().store());
  EXPECT_EQ(Resources::Bound(), &b.runtime().resources());
  ExpectFresh();
  EXPECT_EQ(Time::FrameCount(), 2);
  Screen::SetResolution(600, 800);
  EXPECT_EQ(aChanges, 2);
  EXPECT_EQ(bChanges, 1);

  // A scripted finger queues into its own platform, current or not.
  a.context().MakeCurrent();
  HeadlessPointer finger(b);
  finger.Tap({5.0f, 6.0f});
  // A tap queues two samples. The count is read through the current context, and a would report 1,
  // so the tap has also left b current.
  EXPECT_EQ(PointerInput::Pending(), 2u) << "b's tap is b's";
  EXPECT_EQ(PointerInput::LastPosition(), Vector2(5.0f, 6.0f));

  // The test puts no EventSystem in a's scene, and the frame leaves the Down sample from
  // ChangeEverything in the queue.
  a.Step();
  EXPECT_EQ(PointerInput::Pending(), 1u) << "a's own sample is still queued";
  EXPECT_EQ(PointerInput::LastPosition(), Vector2(10.0f, 20.0f));
  EXPECT_EQ(Screen::Width(), 720);
  EXPECT_EQ(RenderSettings::AmbientLight(), Color::Red());
  EXPECT_EQ(Application::TargetFrameRate(), 30);
  EXPECT_EQ(Time::TimeScale(), 0.25f);
  EXPECT_EQ(Prefs::GetInt("key"), 1);
  // b's two frames are not counted here; this was a's first.
  EXPECT_EQ(Time::FrameCount(), 1);
  Random::InitState(42);
  EXPECT_EQ(Random::Value(), aDraw);
  EXPECT_EQ(b.context().Generator().GetState(), Random::ProcessGenerator().GetState())
      << "a's seed and draws leave b's sequence alone";
}

// Each engine's input goes to its own event system, whichever was enabled last in the process.
TEST(TwoPlatformsTest, EachEngineHasItsOwnEventSystem) {
  HeadlessPlatform a;
  HeadlessPlatform b;
  // b was built last and is current here, yet the component has to register with a, the engine of
  // its scene.
  EventSystem& aEvents = a.scene().CreateGameObject("EventSystem").AddComponent<EventSystem>();
  EventSystem& bEvents = b.scene().CreateGameObject("EventSystem").AddComponent<EventSystem>();
  // a's system was enabled before b's, so a lookup that took the latest one in the process would
  // fail here.
  a.Step();
  EXPECT_EQ(EventSystem::Current(), &aEvents);
  b.Step();
  EXPECT_EQ(EventSystem::Current(), &bEvents);
  // With its only system inactive, b must report none instead of falling back to a's.
  bEvents.gameObject().SetActive(false);
  EXPECT_EQ(EventSystem::Current(), nullptr) << "a's event system does not take b's input";
}

}  // namespace
}  // namespace Engine
