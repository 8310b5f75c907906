/*
 * Runs the game-over panel through whole openings in a simulated world: what it shows for a win or
 * a loss, when the claim button unlocks, when the money arrives, and how it behaves on a second
 * opening. Open hands the panel its parameters and counts the completion calls, then the tests
 * advance time and tap or press the claim button. The order matters: the top drops, a league table
 * may climb, the elements pop up, and only then does a claim count. Closing puts the panel back to
 * its starting state.
 */
#include "game/panels/GameOverPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "game/panels/GameOverPanelParams.h"
#include "navigation/PanelParams.h"
#include "tests/game/support/PanelsTestSupport.h"

namespace Game::Scripts::Views::Panels {
namespace {

using PanelsTest::PanelsWorld;
using PanelsTest::PlayerData;

// Keeps the parameters so that a test can read EarnedCoin after the panel has written a drawn
// amount into them.
struct Opening {
  std::shared_ptr<GameOverPanelParams> params;
  int completed = 0;
};

// Opens the game-over panel the way the session loop does and counts the continuation's calls.
std::shared_ptr<Opening> Open(PanelsWorld& world, bool success, int earnedCoin) {
  auto opening = std::make_shared<Opening>();
  // The opening owns the parameters and they own the callback, so a strong pointer in it would
  // form a cycle that is not freed. If a test drops the result of Open, lock fails and a late call
  // does nothing.
  std::weak_ptr<Opening> weak = opening;
  opening->params = std::make_shared<GameOverPanelParams>(success, earnedCoin, [weak] {
    if (auto o = weak.lock()) ++o->completed;
  });
  world.manager->ChangePanel(opening->params);
  return opening;
}

Engine::RectTransform& Rect(Engine::Component& component) {
  // The cast is unchecked, so this may be used only for components whose transform really is a
  // RectTransform.
  return static_cast<Engine::RectTransform&>(component.transform());
}

TEST(GameOverPanelTest, TheTitleEmojiAndAmountsFollowTheResult) {
  struct Case {
    bool success;
    int earnedCoin;
    std::string title, sprite;
    bool rays;
    std::string earnedText, amountText;
  };
  // The level number appears only in the winning title. The last case separates the two amount
  // texts: 12345 stays in full behind the plus sign, but is shortened to 12.3K in the other one.
  for (const Case& c : {
           Case{true, 150, "LEVEL 7\nCOMPLETED!", "UI/EmojiVictory", true, "+150", "150"},
           Case{false, 150, "TRY\nAGAIN", "UI/EmojiDefeat", false, "+150", "150"},
           Case{true, 12345, "LEVEL 7\nCOMPLETED!", "UI/EmojiVictory", true, "+12345", "12.3K"},
       }) {
    SCOPED_TRACE(c.title + " " + c.earnedText);
    PanelsWorld world({.playerLevel = 7});
    GameOverPanel& panel = *world.panels.GameOver;
    Open(world, c.success, c.earnedCoin);

    EXPECT_EQ(world.ActivePanel(), "GameOverPanel");
    EXPECT_TRUE(panel.gameObject().ActiveSelf());
    EXPECT_EQ(panel.LevelCompleteMessage()->text(), c.title);
    EXPECT_EQ(panel.EmojiImage()->Sprite(), c.sprite);
    EXPECT_EQ(panel.EmojiBackground()->ActiveSelf(), c.rays);
    EXPECT_TRUE(panel.EmojiArea()->gameObject().ActiveSelf());
    EXPECT_EQ(panel.EarnedAmountText()->text(), c.earnedText);
    EXPECT_EQ(panel.MultipliedAmountText()->text(), c.amountText);
    EXPECT_EQ(panel.ResultEarnedAmount(), c.earnedCoin);

    // The rays spin once around in 5 s, for as long as the panel shows.
    world.Run(1.25);
    if (c.rays) {
      // A quarter of the 5 s turn has passed, so the angle is 360 * 1.25 / 5 = 90 degrees.
      EXPECT_NEAR(panel.EmojiBackground()->transform().LocalEulerAngles().z, 90.0f, 1.0f);
    }
  }
}

TEST(GameOverPanelTest, AnAmountOfMinusOneIsDrawnAsOneHundredToOneHundredNinetyNineTimesTen) {
  {
    PanelsWorld world;
    // Both ends of the draw.
    for (int end : {0, 1}) {
      // Stands in for the random draw and returns its lowest or highest possible result. The upper
      // bound is exclusive, so max - 1 is 199, and times ten gives 1990.
      world.panels.GameOver->SetRandomRange([end](int min, int max) { return end == 0 ? min : max - 1; });
      auto opening = Open(world, true, GameOverPanel::DrawEarnedCoin);
      world.Step();
      EXPECT_EQ(opening->params->EarnedCoin, end == 0 ? 1000 : 1990);
      EXPECT_EQ(world.panels.GameOver->EarnedAmountText()->text(), end == 0 ? "+1000" : "+1990");
      // Closing lets the second pass open the same panel again in the same world.
      world.manager->Close();
    }
  }
  for (int seed : {1, 7, 42, 1234}) {
    PanelsWorld world;
    Engine::Random::InitState(seed);
    auto opening = Open(world, false, GameOverPanel::DrawEarnedCoin);
    // Read straight after opening, without a frame, so the draw has to be made and stored in the
    // parameters while the panel opens.
    const int coins = opening->params->EarnedCoin;
    EXPECT_EQ(coins % 10, 0) << seed;
    EXPECT_GE(coins, 1000) << seed;
    EXPECT_LE(coins, 1990) << seed;
  }
}

// The claim's timeline, with the taps a player makes: locked while the top drops (0.35 s) and the
// elements pop up (0.2 s); the count-down over 1 s; the money credited when the first of the ten coins
// lands (1.75 s after the claim); OnCompleted one second after the last one lands (2.2 s + 1 s).
TEST(GameOverPanelTest, AClaimFliesTheCoinsCreditsOnTheFirstAndCompletesASecondAfterTheLast) {
  PanelsWorld world;
  GameOverPanel& panel = *world.panels.GameOver;
  PlayerData::SetMoney(1000);
  auto opening = Open(world, true, 150);
  Engine::RectTransform& claim = Rect(*panel.ClaimButton());

  // Nothing has run yet: the top waits at its closed position and the elements have no size, so
  // the drop and the pop-up both start from here.
  EXPECT_EQ(panel.TopArea()->AnchoredPosition().y, GameOverPanel::TopAreaClosedY);
  for (const auto& element : panel.ShrinkedElements()) EXPECT_EQ(element->LocalScale().x, 0.0f);
  // At 0.3 s the drop, which takes 0.35 s, is still under way, so this tap must be ignored.
  world.Run(0.3);
  world.TapOn(claim);
  EXPECT_TRUE(panel.ClaimButton()->gameObject().ActiveSelf()) << "claimed while the top dropped";
  world.Run(0.15);  // 0.47 s: dropped, still popping up
  EXPECT_EQ(panel.TopArea()->AnchoredPosition().y, 0.0f);
  world.TapOn(claim);
  EXPECT_TRUE(panel.ClaimButton()->gameObject().ActiveSelf()) << "claimed while popping up";
  world.Run(0.2);
  for (const auto& element : panel.ShrinkedElements()) EXPECT_EQ(element->LocalScale().x, 1.0f);
  world.Run(1.0);
  EXPECT_NEAR(world.Money(), 1000.0, 0.01) << "taps while locked claimed";
  EXPECT_EQ(opening->completed, 0);

  world.TapOn(claim);
  const double claimed = world.platform.Now() - PanelsWorld::Frame;  // the click is the tap's second frame
  EXPECT_FALSE(panel.ClaimButton()->gameObject().ActiveSelf());
  world.Run(0.5);
  // Half a second into the one-second count-down the text must lie strictly between 150 and 0. The
  // sign is checked separately because stoi would accept a leading plus.
  const int halfway = std::stoi(panel.EarnedAmountText()->text());
  EXPECT_GT(halfway, 0);
  EXPECT_LT(halfway, 150);
  EXPECT_NE(panel.EarnedAmountText()->text().front(), '+');

  // Turns a time since the claim into the time still to run, so that the checkpoints do not drift
  // as the separate runs add up.
  auto runUntil = [&](double sinceClaim) { world.Run(claimed + sinceClaim - world.platform.Now()); };
  // The checkpoints sit 0.03 s on either side of the expected moments: 1.72 and 1.78 around the
  // first landing at 1.75, and 3.17 and 3.23 around completion at 2.2 + 1 = 3.2.
  runUntil(1.72);
  EXPECT_EQ(panel.EarnedAmountText()->text(), "0");
  EXPECT_NEAR(world.Money(), 1000.0, 0.01);
  runUntil(1.78);
  // The full 150 arrives with the first coin and is not split over the ten.
  EXPECT_NEAR(world.Money(), 1150.0, 0.01);
  runUntil(3.17);
  EXPECT_EQ(opening->completed, 0);
  runUntil(3.23);
  EXPECT_EQ(opening->completed, 1);

  // The session loop closes the panel; nothing more is credited or called.
  panel.ClaimButton()->Press();
  world.manager->Close();
  world.Run(4.0);
  EXPECT_NEAR(world.Money(), 1150.0, 0.01);
  EXPECT_EQ(opening->completed, 1);
  EXPECT_EQ(world.ActivePanel(), "");
}

TEST(GameOverPanelTest, ReopeningDropsTheTopAgainAndPopsTheElementsFromNothing) {
  PanelsWorld world;
  GameOverPanel& panel = *world.panels.GameOver;
  Open(world, true, 120);
  world.Run(1.0);
  panel.ClaimButton()->Press();
  // Longer than the 3.2 s from claim to completion, so the first claim is finished before the
  // panel closes.
  world.Run(3.5);
  world.manager->Close();

  // Closing itself brings back the starting layout; the next opening animates from these values.
  EXPECT_FALSE(panel.gameObject().ActiveSelf());
  EXPECT_EQ(panel.TopArea()->AnchoredPosition(), Engine::Vector2(0.0f, GameOverPanel::TopAreaClosedY));
  for (const auto& element : panel.ShrinkedElements()) EXPECT_EQ(element->LocalScale().x, 0.0f);
  // The number of elements is noted so that a set-up running twice, and adding them again, would
  // be noticed.
  const size_t shrinked = panel.ShrinkedElements().size();

  auto second = Open(world, false, 130);
  EXPECT_EQ(panel.ShrinkedElements().size(), shrinked) << "the one-time set-up ran again";
  EXPECT_TRUE(panel.ClaimButton()->gameObject().ActiveSelf());
  EXPECT_EQ(panel.EarnedAmountText()->text(), "+130");
  world.Run(0.6);
  EXPECT_EQ(panel.TopArea()->AnchoredPosition().y, 0.0f);
  panel.ClaimButton()->Press();
  world.Run(3.5);
  EXPECT_EQ(second->completed, 1);
  // Both claims are credited to the same balance: 120 + 130 = 250.
  EXPECT_NEAR(world.Money(), 250.0, 0.01);
}

TEST(GameOverPanelTest, OpeningWithPlainPanelParamsIsRefusedWithADebugLine) {
  // The flag has to be on before the attempt, because the refusal is reported as a debug message.
  ZelkoLog::ZelLog::IsDebugModeOn = true;
  PanelsWorld world;
  GameOverPanel& panel = *world.panels.GameOver;
  // The name leads to the right panel, but the object is the base type and carries neither result
  // nor amount.
  world.manager->ChangePanel(std::make_shared<ZelkoNavigation::PanelParams>("GameOverPanel"));

  EXPECT_TRUE(world.log.Contains("Panel params required for opening the GameOverPanel."));
  EXPECT_FALSE(panel.gameObject().ActiveSelf());
  // The refusal comes before the one-time set-up, so the button has not been looked up and the
  // element list is still empty.
  EXPECT_EQ(panel.ClaimButton(), nullptr) << "the one-time set-up ran";
  EXPECT_TRUE(panel.ShrinkedElements().empty());
}

TEST(GameOverPanelTest, WithALeagueTableTheClaimWaitsForTheClimb) {
  PanelsWorld world({.leagueTable = true});
  GameOverPanel& panel = *world.panels.GameOver;
  ASSERT_EQ(panel.LeaderboardTableElement<PanelsTest::FakeLeagueTable>(), world.table);
  auto opening = Open(world, true, 150);

  EXPECT_TRUE(panel.ShowsLeaderboard());
  EXPECT_TRUE(world.table->gameObject().ActiveSelf());
  // The table takes the place otherwise used by the emoji, which is why the emoji area must be
  // hidden.
  EXPECT_EQ(Rect(*world.table).AnchoredPosition(), Engine::Vector2(0.0f, GameOverPanel::ReplaceableGroupY));
  EXPECT_FALSE(panel.EmojiArea()->gameObject().ActiveSelf());
  EXPECT_EQ(world.journal, (std::vector<std::string>{"Initialize", "UpdateLeaderboard"}));

  world.Run(0.4);  // dropped: the climb (1 s) plays, the claim stays locked
  EXPECT_EQ(world.journal.back(), "PlayUpdateAnimation");
  panel.ClaimButton()->Press();
  // This brings the time to 1.3 s, just before the climb ends at 0.35 + 1 = 1.35 s, so the button
  // must still be there and still have no size.
  world.Run(0.9);
  EXPECT_TRUE(panel.ClaimButton()->gameObject().ActiveSelf()) << "claimed during the climb";
  EXPECT_EQ(panel.ClaimButton()->transform().LocalScale().x, 0.0f);
  world.Run(0.4);  // climbed at 1.35 s, popped up by 1.55 s
  EXPECT_EQ(world.journal.back(), "climbed");
  EXPECT_NEAR(world.Money(), 0.0, 0.01);
  panel.ClaimButton()->Press();
  world.Run(3.5);
  EXPECT_NEAR(world.Money(), 150.0, 0.01);
  EXPECT_EQ(opening->completed, 1);

  world.manager->Close();
  EXPECT_EQ(world.journal.back(), "Reset");
  // Counted and not merely found, because a repeated Reset would look the same in the last entry.
  EXPECT_EQ(std::count(world.journal.begin(), world.journal.end(), "Reset"), 1);

  Open(world, false, 100);
  // Initialize belongs to the one-time set-up, while UpdateLeaderboard runs at each opening, hence
  // one against two.
  EXPECT_EQ(std::count(world.journal.begin(), world.journal.end(), "Initialize"), 1);
  EXPECT_EQ(std::count(world.journal.begin(), world.journal.end(), "UpdateLeaderboard"), 2);
}

TEST(GameOverPanelTest, ALeagueTableWithoutLeaguesGivesWayToTheEmoji) {
  PanelsWorld world({.leagueTable = true, .tableHasLeagues = false});
  GameOverPanel& panel = *world.panels.GameOver;
  auto opening = Open(world, true, 150);

  EXPECT_FALSE(panel.ShowsLeaderboard());
  EXPECT_FALSE(world.table->gameObject().ActiveSelf());
  EXPECT_TRUE(panel.EmojiArea()->gameObject().ActiveSelf());
  EXPECT_EQ(panel.EmojiImage()->Sprite(), "UI/EmojiVictory");
  // With no climb to wait for, the claim unlocks at 0.35 + 0.2 = 0.55 s, so 0.6 s is enough here;
  // with the climb it would be 1.55 s.
  world.Run(0.6);
  panel.ClaimButton()->Press();
  world.Run(3.5);
  EXPECT_EQ(opening->completed, 1);
  // An empty journal means that the table was not initialized, updated, animated or reset at any
  // point.
  EXPECT_TRUE(world.journal.empty());
}

}  // namespace
}  // namespace Game::Scripts::Views::Panels
