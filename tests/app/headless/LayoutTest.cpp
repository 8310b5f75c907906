#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/headless/HeadlessArguments.h"
#include "app/headless/HeadlessSession.h"
#include "debug/DebugPage.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/panels/GameOverPanel.h"
#include "game/profile/PlayerData.h"
#include "game/tutorials/TutorialBase.h"
#include "game/ui/UpgradeButtonBehaviour.h"
#include "navigation/CommonContentTypes.h"
#include "navigation/Nav.h"
#include "navigation/OverlayManager.h"
#include "navigation/OverlayParams.h"
#include "navigation/PopupManager.h"
#include "templates/AdContentTypes.h"

namespace App {
namespace {

using CpiTemplate::Game::Scripts::Behaviours::UI::UpgradeButtonBehaviour;
using CpiTemplate::Game::Scripts::Models::PlayerData;
using CpiTemplate::Game::Scripts::Tutorials::TutorialBase;

struct Box {
  float left, bottom, right, top;
  bool Overlaps(const Box& o) const {
    return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
  }
};

std::string Describe(const Box& b) {
  return "(" + std::to_string(static_cast<int>(b.left)) + ", " + std::to_string(static_cast<int>(b.bottom)) +
         ")-(" + std::to_string(static_cast<int>(b.right)) + ", " + std::to_string(static_cast<int>(b.top)) +
         ")";
}

std::string PathOf(const Engine::GameObject& go) {
  std::string path = go.Name();
  for (const Engine::Transform* t = go.transform().Parent(); t; t = t->Parent())
    path = t->gameObject().Name() + "/" + path;
  return path;
}

// Screen pixels of a rect on an overlay canvas (y up from the bottom).
Box ScreenBox(const Engine::RectTransform& rect) {
  const auto corners = rect.GetWorldCorners();
  Box box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const auto& c : corners) {
    box.left = std::min(box.left, c.x);
    box.right = std::max(box.right, c.x);
    box.bottom = std::min(box.bottom, c.y);
    box.top = std::max(box.top, c.y);
  }
  return box;
}

// Drawn on screen: active, enabled, not see-through, on an overlay canvas.
bool Visible(const Engine::Graphic& graphic) {
  if (!graphic.IsActiveAndEnabled() || graphic.EffectiveColor().a <= 0.01f) return false;
  const Engine::Canvas* canvas = graphic.canvas();
  if (!canvas || canvas->RenderMode() != Engine::RenderMode::ScreenSpaceOverlay) return false;
  if (const auto* text = dynamic_cast<const Engine::Text*>(&graphic); text && text->text().empty())
    return false;
  const auto* rect = dynamic_cast<const Engine::RectTransform*>(&graphic.transform());
  if (!rect) return false;
  const Box box = ScreenBox(*rect);
  return box.right - box.left > 0.5f && box.top - box.bottom > 0.5f &&
         graphic.transform().LocalScale().x > 0.01f;
}

constexpr float MinimumLetterShare = 0.028f;

bool UnderTutorial(const Engine::GameObject& go) {
  return go.GetComponentInParent<TutorialBase>() != nullptr;
}

// Every visible element inside the screen, and no hint text over a button on screen. Gives
// the number of hint and button pairs it compared.
int ExpectTidy(const std::string& moment) {
  SCOPED_TRACE(moment);
  const float width = static_cast<float>(Engine::Screen::Width());
  const float height = static_cast<float>(Engine::Screen::Height());
  constexpr float slack = 1.0f;
  std::vector<Box> hints;
  std::vector<std::string> hintNames;
  int visible = 0;
  std::optional<Box> title;
  std::vector<Box> counters;
  for (Engine::Graphic* graphic : Engine::FindObjectsOfType<Engine::Graphic>()) {
    if (!Visible(*graphic)) continue;
    ++visible;
    const Box box = ScreenBox(static_cast<const Engine::RectTransform&>(graphic->transform()));
    EXPECT_TRUE(box.left >= -slack && box.bottom >= -slack && box.right <= width + slack &&
                box.top <= height + slack)
        << PathOf(graphic->gameObject()) << " at " << Describe(box) << " leaves the screen";
    // Letters a phone can read: at least 2.8 % of the screen's shorter side (11 points on a phone
    // 390 points across), whichever way it is held.
    if (auto* text = dynamic_cast<Engine::Text*>(graphic)) {
      const auto& rect = static_cast<const Engine::RectTransform&>(graphic->transform());
      const float local = rect.Rect().height;
      const float pixels = local > 0.0f ? text->FontSize() * (box.top - box.bottom) / local : 0.0f;
      EXPECT_GE(pixels, MinimumLetterShare * std::min(width, height))
          << PathOf(graphic->gameObject()) << " \"" << text->text() << "\" is too small to read";
    }
    const std::string& name = graphic->gameObject().Name();
    if (name == "LevelText") title = box;
    if (name == "Currency") counters.push_back(box);
    if (dynamic_cast<Engine::Text*>(graphic) && UnderTutorial(graphic->gameObject())) {
      hints.push_back(box);
      hintNames.push_back(PathOf(graphic->gameObject()));
    }
  }
  EXPECT_GT(visible, 3);
  // The level's title reads clear of the coin counter and of the hint under it.
  if (title) {
    for (const Box& counter : counters)
      EXPECT_FALSE(title->Overlaps(counter))
          << "the title " << Describe(*title) << " runs into the coins at " << Describe(counter);
    for (const Box& hint : hints)
      EXPECT_FALSE(title->Overlaps(hint))
          << "the title " << Describe(*title) << " runs into a hint at " << Describe(hint);
  }
  int pairs = 0;
  for (Engine::Button* button : Engine::FindObjectsOfType<Engine::Button>()) {
    if (!button->IsActiveAndEnabled()) continue;  // one that cannot be afforded still takes the tap
    const auto* rect = dynamic_cast<const Engine::RectTransform*>(&button->transform());
    if (!rect) continue;
    const Box box = ScreenBox(*rect);
    for (std::size_t i = 0; i < hints.size(); ++i) {
      ++pairs;
      EXPECT_FALSE(box.Overlaps(hints[i])) << hintNames[i] << " at " << Describe(hints[i]) << " covers "
                                           << PathOf(button->gameObject()) << " at " << Describe(box);
    }
  }
  return pairs;
}

bool HintShowing() {
  for (Engine::Text* text : Engine::FindObjectsOfType<Engine::Text>())
    if (UnderTutorial(text->gameObject()) && Visible(*text)) return true;
  return false;
}

bool UpgradesShowing() {
  for (UpgradeButtonBehaviour* button : Engine::FindObjectsOfType<UpgradeButtonBehaviour>())
    if (button->IsActiveAndEnabled()) return true;
  return false;
}

// The screens a player brings: tall and common phones, a tablet, and a landscape desktop window.
TEST(LayoutTest, EveryScreenShowsTheLevelStartAndTheGameOverPanelInsideItWithHintsClearOfButtons) {
  struct Shape {
    const char* name;
    int width, height;
  };
  for (const Shape& shape :
       {Shape{"9:19.5", 1080, 2340}, Shape{"9:16", 1080, 1920}, Shape{"3:4", 1536, 2048},
        Shape{"16:9 landscape", 1920, 1080}, Shape{"19.5:9 landscape phone", 2340, 1080}}) {
    SCOPED_TRACE(shape.name);
    HeadlessArguments arguments;
    arguments.speed = true;
    arguments.seed = 3;
    arguments.player = HeadlessArguments::Player::Bot;
    arguments.playerGiven = true;
    {
      HeadlessSession session(arguments);
      ASSERT_TRUE(session.Booted());
      Engine::Screen::SetResolution(shape.width, shape.height);
      auto& platform = session.platform();
      ASSERT_TRUE(platform.StepUntil([] { return HintShowing(); }, 600));
      platform.Step(30);  // the hint's entrance is over
      ExpectTidy("the first level's start");

      session.PlayLevel();
      auto* gameOver = session.panels().GameOver;
      ASSERT_NE(gameOver, nullptr);
      ASSERT_TRUE(platform.StepUntil([&] { return gameOver->gameObject().ActiveInHierarchy(); }, 600));
      platform.Step(150);  // the title, the reward box and the league table have come in
      ExpectTidy("the game-over panel");
    }
    {
      // A later level: the upgrade cards show with the hint until the first touch.
      HeadlessSession session(arguments);
      PlayerData::SetFirstLevelCompleted(true);
      Engine::Screen::SetResolution(shape.width, shape.height);
      auto& platform = session.platform();
      ASSERT_TRUE(platform.StepUntil([] { return HintShowing() && UpgradesShowing(); }, 600));
      platform.Step(30);
      EXPECT_GE(ExpectTidy("a later level's start"), 3) << "the hint and the three cards were compared";
    }
  }
}

bool Within(const Engine::Transform& t, const Engine::Transform& root) {
  for (const Engine::Transform* p = &t; p; p = p->Parent())
    if (p == &root) return true;
  return false;
}

// The view inside the screen, and inside it no text running into another text or into a button it
// does not belong to.
void ExpectViewFits(const Engine::GameObject& view, const std::string& name) {
  SCOPED_TRACE(name);
  const float width = static_cast<float>(Engine::Screen::Width());
  const float height = static_cast<float>(Engine::Screen::Height());
  std::vector<std::pair<Box, const Engine::Text*>> texts;
  std::vector<std::pair<Box, const Engine::Button*>> buttons;
  int visible = 0;
  for (Engine::Graphic* graphic : Engine::FindObjectsOfType<Engine::Graphic>()) {
    if (!Within(graphic->transform(), view.transform()) || !Visible(*graphic)) continue;
    ++visible;
    const Box box = ScreenBox(static_cast<const Engine::RectTransform&>(graphic->transform()));
    EXPECT_TRUE(box.left >= -1.0f && box.bottom >= -1.0f && box.right <= width + 1.0f &&
                box.top <= height + 1.0f)
        << PathOf(graphic->gameObject()) << " at " << Describe(box) << " leaves the screen";
    if (auto* text = dynamic_cast<const Engine::Text*>(graphic)) texts.emplace_back(box, text);
  }
  for (Engine::Button* button : Engine::FindObjectsOfType<Engine::Button>())
    if (button->IsActiveAndEnabled() && Within(button->transform(), view.transform()))
      buttons.emplace_back(ScreenBox(static_cast<const Engine::RectTransform&>(button->transform())), button);
  EXPECT_GE(visible, 3);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    for (std::size_t j = i + 1; j < texts.size(); ++j)
      EXPECT_FALSE(texts[i].first.Overlaps(texts[j].first))
          << PathOf(texts[i].second->gameObject()) << " runs into " << PathOf(texts[j].second->gameObject());
    for (const auto& [box, button] : buttons)
      if (!Within(texts[i].second->transform(), button->transform())) {
        EXPECT_FALSE(texts[i].first.Overlaps(box))
            << PathOf(texts[i].second->gameObject()) << " runs into " << PathOf(button->gameObject());
      }
  }
}

// The common popups and overlays and the debug page on the same four screens.
TEST(LayoutTest, EveryCommonPopupAndOverlayAndTheDebugPageFitEveryScreen) {
  namespace N = ZelkoNavigation;
  struct Shape {
    const char* name;
    int width, height;
  };
  for (const Shape& shape : {Shape{"9:19.5", 1080, 2340}, Shape{"9:16", 1080, 1920}, Shape{"3:4", 1536, 2048},
                             Shape{"16:9 landscape", 1920, 1080}}) {
    SCOPED_TRACE(shape.name);
    HeadlessArguments arguments;
    arguments.speed = true;
    arguments.offline = true;
    HeadlessSession session(arguments);
    ASSERT_TRUE(session.Booted());
    Engine::Screen::SetResolution(shape.width, shape.height);
    auto& platform = session.platform();
    platform.Step(2);
    N::OverlayManager* overlays = N::Nav::Overlay();
    N::PopupManager* popups = N::Nav::Popup();
    ASSERT_TRUE(overlays && popups);
    for (const std::string& type :
         {N::CommonContentTypes::IDFAAuthorizationOverlay, std::string("ConsentOverlay"),
          N::CommonContentTypes::NoInternetOverlay, N::CommonContentTypes::LoadingOverlay,
          ::Game::ZelkoTemplates::UI::AdContentTypes::AdsNotReadyOverlay}) {
      N::OverlayView* view = overlays->Open(std::make_shared<N::OverlayParams>(type));
      ASSERT_NE(view, nullptr) << type;
      platform.Step(40);
      ExpectViewFits(view->gameObject(), type);
      overlays->Close();
      platform.Step(40);
    }
    for (const std::string& type : {N::CommonContentTypes::UpdateRequiredPopup, std::string("SettingsPopup"),
                                    std::string("NoAdsPopup")}) {
      N::PopupView* view = popups->Open(type);
      ASSERT_NE(view, nullptr) << type;
      platform.Step(40);
      ExpectViewFits(view->gameObject(), type);
      popups->CloseNow();
      platform.Step(5);
    }
    auto* page = Engine::FindObjectOfType<ZelkoDebug::DebugPage>();
    ASSERT_NE(page, nullptr) << "a test build carries the debug page";
    {
      page->Open();
      platform.Step(2);
      // Rows below the fold are clipped by the list; the page, its header and its first rows fit.
      const Engine::Transform* header = page->transform().Find("DebugPanel/Header");
      ASSERT_NE(header, nullptr);
      ExpectViewFits(header->gameObject(), "the debug page's header");
      const Box first = ScreenBox(*static_cast<const Engine::RectTransform*>(
          page->transform().Find("DebugPanel/Viewport/Content")->Children().at(1)));
      EXPECT_TRUE(first.left >= 0.0f && first.right <= static_cast<float>(shape.width)) << Describe(first);
    }
  }
}

// A phone turned while a hint shows: the canvas lays itself out for landscape at once, and the hint's
// hand keeps to its path on the turned screen.
TEST(LayoutTest, AHintAndItsHandFollowTheScreenWhenThePhoneTurns) {
  HeadlessArguments arguments;
  arguments.speed = true;
  arguments.seed = 3;
  arguments.player = HeadlessArguments::Player::Idle;
  arguments.playerGiven = true;
  HeadlessSession session(arguments);
  ASSERT_TRUE(session.Booted());
  Engine::Screen::SetResolution(1080, 2340);
  auto& platform = session.platform();
  // A tap starts the level; with no drag after it the drag hint stays up.
  ASSERT_TRUE(platform.StepUntil([] { return HintShowing(); }, 600));
  auto dragHint = [] {
    for (TutorialBase* hint : Engine::FindObjectsOfType<TutorialBase>())
      if (hint->gameObject().Name() == "DragHint" && hint->IsActiveAndEnabled()) return hint;
    return static_cast<TutorialBase*>(nullptr);
  };
  // Tapped again now and then, as a player would while the cover between levels still takes touches.
  for (int attempt = 0; attempt < 20 && !dragHint(); ++attempt) {
    for (Engine::PointerPhase phase : {Engine::PointerPhase::Down, Engine::PointerPhase::Up}) {
      Engine::PointerInput::Push(Engine::PointerEvent{
          phase, {540.0f, 1000.0f}, 0, Engine::PointerKind::Touch, Engine::InputButton::Left});
      platform.Step(1);
    }
    platform.Step(30);
  }
  ASSERT_NE(dragHint(), nullptr);
  ExpectTidy("the drag hint, upright");

  Engine::Screen::SetResolution(2340, 1080);
  platform.Step(2);
  ExpectTidy("the drag hint, turned");
  TutorialBase* hint = dragHint();
  ASSERT_NE(hint, nullptr);
  ASSERT_NE(hint->HandImage.Get(), nullptr);
  // The path runs down the middle of the screen, from 40 % of its height to 26 %.
  for (int frame = 0; frame < 60; ++frame) {
    platform.Step(1);
    const Box hand = ScreenBox(*hint->HandImage.Get());
    const float x = (hand.left + hand.right) * 0.5f / 2340.0f, y = (hand.bottom + hand.top) * 0.5f / 1080.0f;
    EXPECT_NEAR(x, 0.5f, 0.02f) << "frame " << frame;
    EXPECT_GT(y, 0.24f) << "frame " << frame;
    EXPECT_LT(y, 0.42f) << "frame " << frame;
  }
}

}  // namespace
}  // namespace App
