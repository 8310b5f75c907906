/*
 * Assembles the league table's object tree in code and connects its parts. Build creates the root
 * with the table element, then the cups through MakeCup, the league's name, and the masked window
 * that carries the flag database and the competitors frame. MakeRow supplies the window's rows.
 * Each part is handed to its owner through a setter once it exists: images to the cup, rows and
 * database to the frame, and cups, text and frame to the table. Only layout and wiring happen
 * here; LeaderboardTableElement later decides what is shown.
 */
#include "leaderboard/LeaderboardTableTemplate.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "leaderboard/LeaderboardCompetitorElement.h"
#include "leaderboard/LeaderboardCompetitorsFrame.h"
#include "leaderboard/LeaderboardDatabase.h"
#include "leaderboard/LeaderboardLeagueIndicatorElement.h"

namespace CpiTemplate::ZelkoFakeLeaderboard::Scripts {

namespace {

using Engine::Color;
using Engine::UiBuilder;
using Engine::Vector2;
using Frame = LeaderboardCompetitorsFrame;

// MakeRow's starting offset of two pitches is half of kRows - 1, so the two must change together
// or the rows are no longer centred.
constexpr int kRows = 5;
constexpr float kCupSize = 56.0f;
// The heights are chosen against each other: a cup of 56 with its frame reaches down to 165 - 31 =
// 134, which is also the upper edge of the 44 high name at 112. Moving or enlarging one of them
// makes them overlap.
constexpr float kCupsY = 165.0f;
constexpr float kLeagueNameY = 112.0f;
constexpr float kCompetitorsY = -60.0f;

constexpr Color kRowColor{0.96f, 0.93f, 0.86f, 1.0f};
constexpr Color kFrameColor{1.0f, 0.78f, 0.2f, 1.0f};
constexpr Color kCupBackgroundColor{0.2f, 0.32f, 0.55f, 1.0f};
constexpr Color kEnabledCupColor{1.0f, 0.8f, 0.25f, 1.0f};
constexpr Color kDisabledCupColor{0.45f, 0.47f, 0.52f, 1.0f};
constexpr Color kDarkText{0.16f, 0.18f, 0.24f, 1.0f};

// Expects a count of at least 1, as it divides by it; Build calls it once per league, which
// guarantees that.
LeaderboardLeagueIndicatorElement& MakeCup(Engine::Scene& scene, Engine::Transform* parent, int index,
                                           int count, const std::string& leagueName) {
  // Five leagues keep the pitch of 64 and stand at -128, -64, 0, 64 and 128. From seven leagues
  // on, 440 / count is smaller, so the strip stays within the table's width: ten leagues give a
  // pitch of 44.
  const float pitch = std::min(kCupSize + 8.0f, LeaderboardTableTemplate::Width / static_cast<float>(count));
  const float x = (static_cast<float>(index) - static_cast<float>(count - 1) / 2.0f) * pitch;
  // Keeps at least 4 units between neighbours. Seven leagues, at a pitch of about 62.9, still have
  // cups of 56; eight, at a pitch of 55, have cups of 51.
  const float size = std::min(kCupSize, pitch - 4.0f);
  Engine::RectTransform& rect =
      UiBuilder::Element(scene, "League_" + std::to_string(index), parent, {size, size}, {x, 0.0f});
  auto& cup = rect.gameObject().AddComponent<LeaderboardLeagueIndicatorElement>();
  cup.LeagueName = leagueName;
  const Vector2 full{size, size};
  Engine::Image& background =
      UiBuilder::Picture(UiBuilder::Element(scene, "Background", &rect, full), kCupBackgroundColor,
                         LeaderboardTableTemplate::CupBackgroundSprite);
  Engine::Image& disabled =
      UiBuilder::Picture(UiBuilder::Element(scene, "DisabledCup", &rect, full * 0.7f), kDisabledCupColor,
                         LeaderboardTableTemplate::DisabledCupSprite);
  Engine::Image& enabled = UiBuilder::Picture(UiBuilder::Element(scene, "EnabledCup", &rect, full * 0.7f),
                                              kEnabledCupColor, LeaderboardTableTemplate::EnabledCupSprite);
  // The frame reaches 3 units beyond the cup on each side, less than the gap of 4, so it does not
  // touch the neighbouring cup even when the strip is tight.
  Engine::Image& frame =
      UiBuilder::Picture(UiBuilder::Element(scene, "OuterFrame", &rect, full + Vector2(6.0f, 6.0f)),
                         kFrameColor, LeaderboardTableTemplate::CupFrameSprite);
  cup.SetImages(&background, &frame, &disabled, &enabled);
  // Brings the four images into a defined state at once; the table's SetLeague picks the real one
  // when the panel is updated.
  cup.SetState(LeagueIndicatorState::Locked);
  return cup;
}

UI::LeaderboardCompetitorElement& MakeRow(Engine::Scene& scene, Engine::Transform* parent, int index) {
  // Places rows 0 to 4 at 2, 1, 0, -1 and -2 pitches, so the first row created is the topmost and
  // row 2 sits at the centre.
  const float y =
      2.0f * Frame::OneUnitMovementAmount - static_cast<float>(index) * Frame::OneUnitMovementAmount;
  Engine::RectTransform& rect =
      UiBuilder::Element(scene, "Competitor_" + std::to_string(index), parent,
                         {LeaderboardTableTemplate::RowWidth, Frame::CompetitorElementHeight}, {0.0f, y});
  auto& row = rect.gameObject().AddComponent<UI::LeaderboardCompetitorElement>();
  const Vector2 size{LeaderboardTableTemplate::RowWidth, Frame::CompetitorElementHeight};
  Engine::Image& background = UiBuilder::Picture(UiBuilder::Element(scene, "Background", &rect, size),
                                                 kRowColor, LeaderboardTableTemplate::RowBackgroundSprite);
  Engine::Image& frame =
      UiBuilder::Picture(UiBuilder::Element(scene, "OuterFrame", &rect, size + Vector2(8.0f, 8.0f)),
                         kFrameColor, LeaderboardTableTemplate::OuterFrameForNonFirstPositionSprite);
  // Rows start unframed, with the non-first sprite already in place; both sprite names are handed
  // to the row below so that it can switch between them.
  frame.SetEnabled(false);
  // The columns do not overlap within the row's span of -190 to 190: the place takes -180 to -100,
  // the flag -91 to -49 and the name -40 to 170.
  Engine::Text& position =
      UiBuilder::Label(UiBuilder::Element(scene, "Position", &rect, {80.0f, 40.0f}, {-140.0f, 0.0f}), 26.0f,
                       kDarkText, Engine::TextAlignment::MiddleLeft);
  Engine::Image& flag = UiBuilder::Picture(
      UiBuilder::Element(scene, "Flag", &rect, {42.0f, 28.0f}, {-70.0f, 0.0f}), Color::White());
  Engine::Text& name =
      UiBuilder::Label(UiBuilder::Element(scene, "Name", &rect, {210.0f, 40.0f}, {65.0f, 0.0f}), 26.0f,
                       kDarkText, Engine::TextAlignment::MiddleLeft);
  row.SetBackground(&background);
  row.SetOuterFrameImage(&frame);
  row.SetPlayerPositionText(&position);
  row.SetCountryFlag(&flag);
  row.SetPlayerNameText(&name);
  // The first-place sprite comes first. The names are string_view constants, and std::string has
  // no implicit conversion from that type, so the copies are spelled out.
  row.SetOuterFrameSprites(std::string(LeaderboardTableTemplate::OuterFrameForFirstPositionSprite),
                           std::string(LeaderboardTableTemplate::OuterFrameForNonFirstPositionSprite));
  return row;
}

}  // namespace

UI::LeaderboardTableElement& LeaderboardTableTemplate::Build(Engine::Scene& scene, Engine::Transform* parent,
                                                             const LeaderboardContent& content) {
  // Has to be declared before the first object is created and stay alive until the return, so that
  // the whole wiring below takes place inside it.
  Engine::Scene::ConstructionScope scope(scene);
  Engine::RectTransform& root = UiBuilder::Element(scene, "LeaderboardTable", parent, {Width, Height});
  auto& table = root.gameObject().AddComponent<UI::LeaderboardTableElement>();
  table.SetLeagueData(content.Leagues());

  Engine::RectTransform& cups =
      UiBuilder::Element(scene, "LeagueIndicators", &root, {Width, kCupSize}, {0.0f, kCupsY});
  // Filled in league order, because the table treats an indicator's position in this list as its
  // league index.
  std::vector<LeaderboardLeagueIndicatorElement*> indicators;
  const int leagueCount = static_cast<int>(content.Leagues().size());
  for (int i = 0; i < leagueCount; ++i) {
    indicators.push_back(
        &MakeCup(scene, &cups, i, leagueCount, content.Leagues()[static_cast<std::size_t>(i)].LeagueName));
  }
  table.SetLeagueIndicatorElements(std::move(indicators));

  Engine::Text& leagueName =
      UiBuilder::Label(UiBuilder::Element(scene, "LeagueName", &root, {Width, 44.0f}, {0.0f, kLeagueNameY}),
                       32.0f, Color::White());
  table.SetLeagueIndicatorText(&leagueName);

  // The window shows the five rows exactly; the grown player's row is left unclipped.
  const float windowHeight = kRows * Frame::OneUnitMovementAmount - Frame::GapBetweenCompetitorElements;
  // The width of 392 leaves room for a row's outer frame, which is 388 wide, so the mask does not
  // cut it at the sides. The height is five pitches less one gap, as no gap follows the last row.
  Engine::RectTransform& window = UiBuilder::Element(scene, "Competitors", &root,
                                                     {RowWidth + 12.0f, windowHeight}, {0.0f, kCompetitorsY});
  window.gameObject().AddComponent<Engine::RectMask>();
  auto& database = window.gameObject().AddComponent<LeaderboardDatabase>();
  database.SetCountryFlagsContainer(content.Flags());
  auto& frame = window.gameObject().AddComponent<LeaderboardCompetitorsFrame>();
  frame.SetDatabase(&database);
  std::vector<UI::LeaderboardCompetitorElement*> rows;
  // Rows are children of the masked window and are passed on from top to bottom.
  for (int i = 0; i < kRows; ++i) rows.push_back(&MakeRow(scene, &window, i));
  frame.SetCompetitorElements(std::move(rows));
  table.SetCompetitorsFrame(&frame);
  return table;
}

}  // namespace CpiTemplate::ZelkoFakeLeaderboard::Scripts
