/*
 * Tests the leaderboard frame that shows five competitor rows around the player and scrolls them
 * as the player climbs. A test lays out a climb with UpdateProgress, starts it with
 * ReorderCompetitors, and steps simulated frames until the callback runs. It then compares rank
 * texts, row heights and player markings with what the new rank demands. The fixture's helpers
 * turn a list of ranks into the expected row texts and check the rows against the fixed slot
 * heights.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "tests/leaderboard/LeaderboardTestSupport.h"

namespace LeaderboardTest {
namespace {

// Top to bottom, 55.5 apart and centred on 0, so index 2 is the middle row.
const std::vector<float> kSlots{111.0f, 55.5f, 0.0f, -55.5f, -111.0f};

class LeaderboardCompetitorsFrameTest : public TableFixture {
 protected:
  LeaderboardCompetitorsFrameTest() { Build({{"ONLY", 5000, 1, 200}}); }

  // Lays out and plays one climb straight on the frame; true when its callback ran.
  bool Climb(int position, int gain, double frameSeconds = Frame) {
    frame->UpdateProgress(position, LeaderboardTableElement::GetMovementTime(gain), gain);
    bool done = false;
    frame->ReorderCompetitors([&done] { done = true; });
    // The step limit stands for ten simulated seconds whatever the frame length: frames of a third
    // of a second get about 30 steps.
    return platform->StepUntil([&done] { return done; }, static_cast<int>(10.0 / frameSeconds), frameSeconds);
  }
  // A rank below 1 becomes "-". Ranks {0, 1, 2, 3, 4} with the player in slot 1 give "-", "#1
  // YOU", "#2", "#3", "#4".
  std::vector<std::string> ExpectedRows(std::vector<int> ranks, int playerSlot) const {
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < ranks.size(); ++i)
      rows.push_back(ranks[i] < 1 ? "-"
                                  : "#" + std::to_string(ranks[i]) +
                                        (static_cast<int>(i) == playerSlot ? " YOU" : ""));
    return rows;
  }
  void ExpectRowsInSlots() const {
    std::vector<float> heights = RowHeights();
    // Stops this helper before the loop could index past kSlots.
    ASSERT_EQ(heights.size(), kSlots.size());
    for (std::size_t i = 0; i < heights.size(); ++i) EXPECT_FLOAT_EQ(heights[i], kSlots[i]) << i;
  }
};

// The climb ends at position - gain, and that rank stands at index playerSlot of the after list:
// 50 - 3 = 47 at index 2, or 4 - 3 = 1 at index 1.
struct ClimbCase {
  int position;
  int gain;
  std::vector<int> before;  // ranks top to bottom
  std::vector<int> after;
  int playerSlot;
};

TEST_F(LeaderboardCompetitorsFrameTest, FinishedTablesReadConsecutiveRanksAroundThePlayer) {
  const ClimbCase cases[] = {
      {50, 3, {48, 49, 50, 51, 52}, {45, 46, 47, 48, 49}, 2},
      {50, 1, {48, 49, 50, 51, 52}, {47, 48, 49, 50, 51}, 2},
      {100, 7, {98, 99, 100, 101, 102}, {91, 92, 93, 94, 95}, 2},
      {50, 20, {48, 49, 50, 51, 52}, {28, 29, 30, 31, 32}, 2},
      {30, 24, {28, 29, 30, 31, 32}, {4, 5, 6, 7, 8}, 2},
      {5, 3, {4, 5, 6, 7, 8}, {1, 2, 3, 4, 5}, 1},
      {4, 3, {3, 4, 5, 6, 7}, {0, 1, 2, 3, 4}, 1},  // nobody above first place: an empty row, no "#0"
  };
  for (const ClimbCase& c : cases) {
    SCOPED_TRACE("from " + std::to_string(c.position) + " gaining " + std::to_string(c.gain));
    // Laid out once here to check the rows at rest; Climb repeats the same call before it starts
    // moving them.
    frame->UpdateProgress(c.position, LeaderboardTableElement::GetMovementTime(c.gain), c.gain);
    EXPECT_EQ(frame->PlayerArrayPosition(), c.playerSlot);
    EXPECT_EQ(Rows(), ExpectedRows(c.before, c.playerSlot));
    ASSERT_TRUE(Climb(c.position, c.gain));
    Run(0.05);  // the rows notice the end of their scroll on the next frame
    EXPECT_EQ(Rows(), ExpectedRows(c.after, c.playerSlot));
    // Every draw gives the same name here: the rows still name four different competitors.
    const std::vector<std::string> names = CompetitorNames();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    ExpectRowsInSlots();
    for (const auto& row : frame->CompetitorElements()) {
      EXPECT_FALSE(row->IsMoving());
      EXPECT_TRUE(row->Background()->Maskable());
    }
    // Resetting a finished table must leave the rows in their slots. The next case goes on with
    // the same frame.
    frame->Reset();
    ExpectRowsInSlots();
  }
}

TEST_F(LeaderboardCompetitorsFrameTest, TwentyPlacesWrapEveryOtherRowFourTimes) {
  std::map<const LeaderboardCompetitorElement*, int> wraps;
  std::vector<Engine::Connection> connections;
  // Counts are kept per row object rather than per slot, since the rows change slots as they
  // scroll.
  for (const auto& row : frame->CompetitorElements())
    connections.push_back(
        row->SentToTop.Subscribe([&wraps](LeaderboardCompetitorElement& r) { ++wraps[&r]; }));
  ASSERT_TRUE(Climb(50, 20));
  const auto& rows = frame->CompetitorElements();
  // Twenty places over five slots make 20 / 5 = 4 wraps for a row. The player's row, index 2, must
  // not wrap; a row that never fired reads as 0 from the map.
  for (int j = 0; j < 5; ++j) EXPECT_EQ(wraps[rows[static_cast<std::size_t>(j)].Get()], j == 2 ? 0 : 4) << j;
}

// A long climb on slow frames moves a row past the bottom more than once per frame; it still ends in its
// slot.
TEST_F(LeaderboardCompetitorsFrameTest, SlowFramesStillEndInTheSlots) {
  // From 150 by 100 places ends at 50, hence ranks 48 to 52 below.
  ASSERT_TRUE(Climb(150, 100, 1.0 / 3.0));
  Run(0.4);
  EXPECT_EQ(Rows(), ExpectedRows({48, 49, 50, 51, 52}, 2));
  ExpectRowsInSlots();
}

TEST_F(LeaderboardCompetitorsFrameTest, TheLayoutMarksThePlayersRow) {
  frame->UpdateProgress(50, 0.5f, 3);
  const auto& rows = frame->CompetitorElements();
  LeaderboardCompetitorElement* player = rows[2].Get();
  EXPECT_EQ(frame->PlayerElement(), player);
  // The new position is the rank after the climb, 50 - 3, although nothing has moved yet.
  EXPECT_EQ(frame->PlayerNewPosition(), 47);
  EXPECT_EQ(player->transform().GetSiblingIndex(), player->transform().Parent()->ChildCount() - 1);
  for (const auto& row : rows) {
    const bool isPlayer = row.Get() == player;
    EXPECT_EQ(row->IsPlayer(), isPlayer);
    // The player's row is not maskable from the layout until the climb ends; the finished tables
    // above expect it maskable again.
    EXPECT_EQ(row->Background()->Maskable(), !isPlayer);
    EXPECT_EQ(row->OuterFrame()->Enabled(), isPlayer);
    EXPECT_EQ(row->CountryFlag()->Sprite(), isPlayer ? "Flags/row" : "Flags/de");
  }
  EXPECT_EQ(player->OuterFrame()->Sprite(), LeaderboardTableTemplate::OuterFrameForNonFirstPositionSprite);

  // A second layout on the same frame moves the player from slot 2 to slot 1, so the old row must
  // lose its marking. The sprite follows the rank to be reached, 4 - 3 = 1, not the starting rank
  // 4.
  frame->UpdateProgress(4, 0.5f, 3);
  EXPECT_EQ(frame->PlayerElement(), rows[1].Get());
  EXPECT_EQ(rows[1]->OuterFrame()->Sprite(), LeaderboardTableTemplate::OuterFrameForFirstPositionSprite);
  EXPECT_FALSE(rows[2]->IsPlayer());
  EXPECT_FALSE(rows[2]->OuterFrame()->Enabled());
}

// The climb from 50 by 3 places (t = 0.5 + 2 * 1.5 / 19 s): grow 0-0.5 s, count and scroll 0.5-0.5+t s,
// shrink to 1.0+t s, then the event and the callback.
TEST_F(LeaderboardCompetitorsFrameTest, TheClimbFollowsItsTimeline) {
  // About 0.658 s, so the scroll ends near 1.158 s and the event and callback are due near 1.658
  // s.
  const float t = LeaderboardTableElement::GetMovementTime(3);
  frame->UpdateProgress(50, t, 3);
  LeaderboardCompetitorElement* player = frame->PlayerElement();
  Engine::RectTransform* rect = player->SelfRectTransform();
  // Starts with the rank shown before the climb; runTo appends a text only when it differs from
  // the last one.
  std::vector<std::string> shownRanks{player->PlayerPositionText()->text()};
  int ordered = 0;
  bool done = false;
  Engine::Connection orderedConnection = frame->OrderingCompleted.Subscribe([&] {
    ++ordered;
    // The event must come before the callback.
    EXPECT_FALSE(done);
  });
  frame->ReorderCompetitors([&] { done = true; });
  double now = 0.0;
  auto runTo = [&](double time) {
    // Times are absolute and must rise from call to call, as the clock never goes back. The small
    // tolerance keeps rounding in the summed frames from adding an extra step.
    while (now < time - 1e-9) {
      platform->Step(1, Frame);
      now += Frame;
      if (shownRanks.back() != player->PlayerPositionText()->text())
        shownRanks.push_back(player->PlayerPositionText()->text());
    }
  };

  runTo(0.25);
  // Halfway through the growth from 1.0 to 1.1.
  EXPECT_NEAR(rect->LocalScale().x, 1.05f, 0.01f);
  EXPECT_FALSE(frame->CompetitorElements()[0]->IsMoving());
  runTo(0.49);
  // Just before 0.5 s the rows must still stand exactly in their slots.
  EXPECT_EQ(RowHeights(), kSlots);
  runTo(0.52);
  EXPECT_NEAR(rect->LocalScale().x, 1.1f, 1e-4f);
  EXPECT_TRUE(frame->CompetitorElements()[0]->IsMoving());
  EXPECT_FALSE(player->Background()->Maskable());
  runTo(0.5 + t / 2);
  // Halfway through the scroll the top row must have dropped by more than one slot, to below 55.5.
  EXPECT_LT(frame->CompetitorElements()[0]->SelfRectTransform()->AnchoredPosition().y, 111.0f - 55.5f);
  runTo(0.5 + t + 0.04);
  // Just after the scroll: the final rank is shown and the rows are still, the shrinking has
  // begun, but the event has not fired.
  EXPECT_EQ(player->PlayerPositionText()->text(), "#47");
  EXPECT_FALSE(frame->CompetitorElements()[0]->IsMoving());
  EXPECT_EQ(ordered, 0);
  EXPECT_LT(rect->LocalScale().x, 1.1f);
  // This check and the next bracket the end by 0.02 s on either side, so event and callback must
  // both fall in between.
  runTo(1.0 + t - 0.02);
  EXPECT_EQ(ordered, 0);
  EXPECT_FALSE(done);
  runTo(1.0 + t + 0.02);
  EXPECT_EQ(ordered, 1);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(rect->LocalScale().x, 1.0f);
  EXPECT_TRUE(player->Background()->Maskable());
  // Every rank on the way down was shown.
  EXPECT_EQ(shownRanks, (std::vector<std::string>{"#50", "#49", "#48", "#47"}));
}

}  // namespace
}  // namespace LeaderboardTest
