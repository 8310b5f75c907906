/*
 * Boots the whole game headless through DebugGame and drives its debug page two ways: by the
 * page's own calls, and by simulated keys, fingers and pointer. Options are addressed by their
 * index in Shown(), which IndexOf finds by name. Edits made on the page are checked in PlayerData,
 * where the game keeps the level and the money, so a test sets the value it starts from before it
 * steps or types. Input that the page picks up on a frame needs a platform Step before its effect
 * is checked.
 */
#include "debug/DebugPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/headless/HeadlessPointer.h"
#include "engine/ui/KeyboardInput.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "game/profile/PlayerData.h"
#include "templates/ZelButton.h"
#include "tests/debug/DebugTestSupport.h"

namespace {

using CpiTemplate::Game::Scripts::Models::PlayerData;
using DebugTest::DebugGame;
using ZelkoDebug::DebugOption;
using ZelkoDebug::DebugPage;

// Matches the option's Name, not its Label: the coin row is found as "CoinAmount" though it shows
// as "Coin Amount". A missing name records a failure but does not stop the test, which goes on
// with index 0.
std::size_t IndexOf(const DebugPage& page, const std::string& name) {
  const auto& shown = page.Shown();
  for (std::size_t i = 0; i < shown.size(); ++i)
    if (shown[i].Name == name) return i;
  ADD_FAILURE() << name << " is not on the page";
  return 0;
}

TEST(DebugPageTest, EveryOptionShowsInItsCategoryAndOrder) {
  DebugGame game;
  ASSERT_NE(game.page, nullptr);
  std::vector<std::string> shown;
  std::string category;
  for (const DebugOption& option : game.page->Shown()) {
    // The assignment inside the expression both remembers the new category and yields it for the
    // header. A header is written at each change of category, so options of one category that were
    // not adjacent would give it two headers and fail the comparison.
    if (option.Category != category) shown.push_back("[" + (category = option.Category) + "]");
    shown.push_back(option.Label());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"[Jenkins Informations]",
                                             "ItemName",
                                             "BuildNumber",
                                             "BuildParameters",
                                             "[Player Settings Informations]",
                                             "BundleIdentifier",
                                             "BundleVersion",
                                             "BundleVersionCode",
                                             "[Device Options]",
                                             "ClearStorage",
                                             "[GamePlay]",
                                             "PlayerId",
                                             "ConnectedServer",
                                             "Level",
                                             "[Player]",
                                             "Coin Amount",
                                             "[AbTest]",
                                             "ABTestId",
                                             "ABTestGroup",
                                             "Update AbTest",
                                             "Clear AbTest",
                                             "[AnalyticsTest]",
                                             "SendStringAndIntParameter",
                                             "SendOnlyStringParameter",
                                             "IsEngineAnalyticsEnabled",
                                             "[Leaderboard]",
                                             "LeagueData",
                                             "League",
                                             "PositionInTheLeague"}));
}

TEST(DebugPageTest, PrioritiesOrderACategoryAndTheRestFollowInDeclarationOrder) {
  auto option = [](std::string name, std::string category, std::optional<int> sort) {
    DebugOption o;
    o.Name = std::move(name);
    o.Category = std::move(category);
    o.Sort = sort;
    return o;
  };
  std::vector<std::string> names;
  // Categories stay together, with all of X before Y. Inside X the priorities give e (3), c (9),
  // and then a, which has none; inside Y they give d (1), b (2), and then f. Priorities are
  // compared within a category only: d has the lowest number of all and still comes fourth.
  for (const DebugOption& o :
       DebugPage::PageOrder({option("a", "X", std::nullopt), option("b", "Y", 2), option("c", "X", 9),
                             option("d", "Y", 1), option("e", "X", 3), option("f", "Y", std::nullopt)}))
    names.push_back(o.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"e", "c", "a", "d", "b", "f"}));
}

TEST(DebugPageTest, F1AndAThreeFingerTapOpenAndCloseIt) {
  DebugGame game;
  ASSERT_NE(game.page, nullptr);
  EXPECT_FALSE(game.page->IsOpen());
  // There is no Step between the key and the check: the page must react within PressKey itself.
  Engine::KeyboardInput::PressKey(Engine::Key::F1);
  EXPECT_TRUE(game.page->IsOpen());
  Engine::KeyboardInput::PressKey(Engine::Key::F1);
  EXPECT_FALSE(game.page->IsOpen());

  auto threeFingers = [&] {
    // All three fingers go down before any frame is stepped, so the page sees them together rather
    // than one after another.
    for (int finger = 0; finger < 3; ++finger)
      Engine::PointerInput::Push({Engine::PointerPhase::Down, {300.0f + 100.0f * finger, 900.0f}, finger});
    game.platform().Step(3);  // held for a few frames: one tap, not one a frame
    for (int finger = 0; finger < 3; ++finger)
      Engine::PointerInput::Push({Engine::PointerPhase::Up, {300.0f + 100.0f * finger, 900.0f}, finger});
    // Lets the page see the fingers lifted, so that the next call counts as a new tap.
    game.platform().Step(2);
  };
  threeFingers();
  EXPECT_TRUE(game.page->IsOpen());
  threeFingers();
  EXPECT_FALSE(game.page->IsOpen());
  // Two fingers are a game's gesture, not the page's.
  Engine::PointerInput::Push({Engine::PointerPhase::Down, {300.0f, 900.0f}, 0});
  Engine::PointerInput::Push({Engine::PointerPhase::Down, {500.0f, 900.0f}, 1});
  game.platform().Step(2);
  EXPECT_FALSE(game.page->IsOpen());
}

TEST(DebugPageTest, NumberFieldsStepAndTakeTypedNumbers) {
  DebugGame game;
  DebugPage& page = *game.page;
  page.Open();
  const std::size_t level = IndexOf(page, "Level");
  PlayerData::SetPlayerLevel(3);
  // The page's Step changes a value by a direction, here 3 to 4 and back; the platform's Step
  // advances frames.
  page.Step(level, 1);
  EXPECT_EQ(PlayerData::PlayerLevel(), 4);
  page.Step(level, -1);
  EXPECT_EQ(PlayerData::PlayerLevel(), 3);

  // Typing goes into a separate edit text, which does not begin with the old value 3. It grows to
  // "1", ignores the "x", becomes "17", loses the 7 and ends as "12". The row keeps showing 3
  // until Enter commits the text.
  page.BeginEdit(level);
  Engine::KeyboardInput::EnterText("1");
  Engine::KeyboardInput::EnterText("x");  // not part of a number
  Engine::KeyboardInput::EnterText("7");
  Engine::KeyboardInput::PressKey(Engine::Key::Backspace);
  Engine::KeyboardInput::EnterText("2");
  game.platform().Step();
  EXPECT_EQ(page.EditText(), "12");
  EXPECT_EQ(page.ValueText(level), "3");
  Engine::KeyboardInput::PressKey(Engine::Key::Enter);
  EXPECT_FALSE(page.IsEditing());
  EXPECT_EQ(PlayerData::PlayerLevel(), 12);

  page.BeginEdit(level);
  Engine::KeyboardInput::EnterText("99");
  // Escape drops the typed 99, so the level keeps the 12 committed before.
  Engine::KeyboardInput::PressKey(Engine::Key::Escape);
  EXPECT_EQ(PlayerData::PlayerLevel(), 12);
  page.BeginEdit(level);
  // 1e400 lies beyond the largest double, about 1.8e308; the level must stay at 12 and not end up
  // at some clamped value.
  Engine::KeyboardInput::EnterText("1e400");  // no number: nothing changes
  Engine::KeyboardInput::PressKey(Engine::Key::Enter);
  EXPECT_EQ(PlayerData::PlayerLevel(), 12);

  const std::size_t coins = IndexOf(page, "CoinAmount");
  PlayerData::SetMoney(PlayerData::ScientificFloat(4500));
  // 4500 has its leading digit in the thousands, so one step adds 1000 and gives 5500.
  page.Step(coins, 1);  // by the leading digit's power of ten
  EXPECT_EQ(PlayerData::Money(), PlayerData::ScientificFloat(5500));
}

TEST(DebugPageTest, ItsControlsTakeTapsAndTheListScrolls) {
  DebugGame game;
  DebugPage& page = *game.page;
  page.Open();
  game.platform().Step(2);
  PlayerData::SetPlayerLevel(5);
  // The Level row's "+" below the fold: scroll to it, then tap it.
  Engine::GameObject* row = nullptr;
  // Row objects carry the option's Name, so the row is looked up by that among the children of the
  // list's content.
  for (Engine::Transform* child : page.transform().Find("DebugPanel/Viewport/Content")->Children())
    if (child->gameObject().Name() == "Level") row = &child->gameObject();
  ASSERT_NE(row, nullptr);
  Engine::Transform* plus = row->transform().Find("Plus");
  ASSERT_NE(plus, nullptr);
  page.ScrollBy(700.0f);
  game.platform().Step();
  EXPECT_GT(page.ScrollOffset(), 0.0f);
  // Corners 0 and 2 are taken as diagonal opposites, which makes their mean the middle of the
  // button.
  const auto corners = static_cast<Engine::RectTransform*>(plus)->GetWorldCorners();
  const Engine::Vector2 centre{(corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f};
  // A button still below the screen's lower edge could not be tapped, so the test stops here if
  // the scroll did not bring it up.
  ASSERT_GT(centre.y, 0.0f);
  // Goes through the pointer and not through page.Step, so it also proves that the button is hit
  // and wired to its row: 5 becomes 6.
  Engine::HeadlessPointer(game.platform()).Tap(centre);
  EXPECT_EQ(PlayerData::PlayerLevel(), 6);

  // A drag over the list scrolls it back; it never scrolls past either end.
  Engine::HeadlessPointer(game.platform()).Drag({540.0f, 600.0f}, {540.0f, 100.0f}, 5);
  EXPECT_LT(page.ScrollOffset(), 700.0f);
  // Far more than the list's length, so the offset must be cut to exactly 0.
  page.ScrollBy(-100000.0f);
  EXPECT_EQ(page.ScrollOffset(), 0.0f);
  page.ScrollBy(100000.0f);
  // The far end depends on the height of the content, so it is found by overshooting; a further
  // 100 must then change nothing.
  const float end = page.ScrollOffset();
  EXPECT_GT(end, 0.0f);
  page.ScrollBy(100.0f);
  EXPECT_EQ(page.ScrollOffset(), end);
}

}  // namespace
