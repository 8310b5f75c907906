/*
 * Reads the leaderboard table back as plain text and numbers for the tests to compare. Each reader
 * first sorts the frame's rows by their current height, so results follow what is seen on screen,
 * not the order in which the frame stores its rows.
 */
#include "tests/leaderboard/LeaderboardTestSupport.h"

#include <algorithm>

namespace LeaderboardTest {

namespace {

std::vector<LeaderboardCompetitorElement*> TopToBottom(const LeaderboardCompetitorsFrame& frame) {
  std::vector<LeaderboardCompetitorElement*> rows;
  for (const auto& row : frame.CompetitorElements()) rows.push_back(row.Get());
  // A larger Y is higher up, hence the descending order; rows at equal height keep the frame's
  // order.
  std::stable_sort(rows.begin(), rows.end(), [](auto* a, auto* b) {
    return a->SelfRectTransform()->AnchoredPosition().y > b->SelfRectTransform()->AnchoredPosition().y;
  });
  return rows;
}

}  // namespace

std::vector<std::string> TableFixture::Rows() const {
  std::vector<std::string> rows;
  for (LeaderboardCompetitorElement* row : TopToBottom(*frame)) {
    // A disabled position text marks a row that stands for nobody.
    if (!row->PlayerPositionText()->Enabled()) {
      rows.push_back("-");
      continue;
    }
    rows.push_back(row->PlayerPositionText()->text() + (row->IsPlayer() ? " YOU" : ""));
  }
  return rows;
}

std::vector<std::string> TableFixture::CompetitorNames() const {
  std::vector<std::string> names;
  for (LeaderboardCompetitorElement* row : TopToBottom(*frame)) {
    if (!row->IsPlayer()) names.push_back(row->PlayerNameText()->text());
  }
  return names;
}

std::vector<float> TableFixture::RowHeights() const {
  std::vector<float> heights;
  for (LeaderboardCompetitorElement* row : TopToBottom(*frame))
    heights.push_back(row->SelfRectTransform()->AnchoredPosition().y);
  return heights;
}

}  // namespace LeaderboardTest
