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
#include "leaderboard/LeaderboardCompetitorElement.h"
#include "leaderboard/LeaderboardCompetitorsFrame.h"
#include "leaderboard/LeaderboardDatabase.h"
#include "leaderboard/LeaderboardLeagueIndicatorElement.h"

namespace CpiTemplate::ZelkoFakeLeaderboard::Scripts {

namespace {

using Engine::Color;
using Engine::Vector2;
using Frame = LeaderboardCompetitorsFrame;

constexpr int kRows = 5;
constexpr float kCupSize = 56.0f;
constexpr float kCupsY = 165.0f;
constexpr float kLeagueNameY = 112.0f;
constexpr float kCompetitorsY = -60.0f;

constexpr Color kRowColor{0.96f, 0.93f, 0.86f, 1.0f};
constexpr Color kFrameColor{1.0f, 0.78f, 0.2f, 1.0f};
constexpr Color kCupBackgroundColor{0.2f, 0.32f, 0.55f, 1.0f};
constexpr Color kEnabledCupColor{1.0f, 0.8f, 0.25f, 1.0f};
constexpr Color kDisabledCupColor{0.45f, 0.47f, 0.52f, 1.0f};
constexpr Color kDarkText{0.16f, 0.18f, 0.24f, 1.0f};

Engine::RectTransform& MakeRect(Engine::Scene& scene, const std::string& name, Engine::Transform* parent,
                                Vector2 size, Vector2 anchoredPosition) {
  Engine::GameObject& go = scene.CreateGameObjectWith<Engine::RectTransform>(name, parent);
  auto& rect = static_cast<Engine::RectTransform&>(go.transform());
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(anchoredPosition);
  return rect;
}

Engine::Image& MakeImage(Engine::Scene& scene, const std::string& name, Engine::Transform* parent,
                         Vector2 size, Vector2 anchoredPosition, std::string_view sprite, Color color) {
  Engine::RectTransform& rect = MakeRect(scene, name, parent, size, anchoredPosition);
  auto& image = rect.gameObject().AddComponent<Engine::Image>();
  image.SetSprite(std::string(sprite));
  image.SetColor(color);
  image.SetRaycastTarget(false);
  return image;
}

Engine::Text& MakeText(Engine::Scene& scene, const std::string& name, Engine::Transform* parent, Vector2 size,
                       Vector2 anchoredPosition, float fontSize, Engine::TextAlignment alignment,
                       Color color) {
  Engine::RectTransform& rect = MakeRect(scene, name, parent, size, anchoredPosition);
  auto& text = rect.gameObject().AddComponent<Engine::Text>();
  text.SetFontSize(fontSize);
  text.SetAlignment(alignment);
  text.SetColor(color);
  text.SetBold(true);
  text.SetWordWrap(false);
  text.SetRaycastTarget(false);
  return text;
}

LeaderboardLeagueIndicatorElement& MakeCup(Engine::Scene& scene, Engine::Transform* parent, int index,
                                           int count, const std::string& leagueName) {
  const float pitch = std::min(kCupSize + 8.0f, LeaderboardTableTemplate::Width / static_cast<float>(count));
  const float x = (static_cast<float>(index) - static_cast<float>(count - 1) / 2.0f) * pitch;
  const float size = std::min(kCupSize, pitch - 4.0f);
  Engine::RectTransform& rect =
      MakeRect(scene, "League_" + std::to_string(index), parent, {size, size}, {x, 0.0f});
  auto& cup = rect.gameObject().AddComponent<LeaderboardLeagueIndicatorElement>();
  cup.LeagueName = leagueName;
  const Vector2 full{size, size};
  Engine::Image& background = MakeImage(scene, "Background", &rect, full, {},
                                        LeaderboardTableTemplate::CupBackgroundSprite, kCupBackgroundColor);
  Engine::Image& disabled = MakeImage(scene, "DisabledCup", &rect, full * 0.7f, {},
                                      LeaderboardTableTemplate::DisabledCupSprite, kDisabledCupColor);
  Engine::Image& enabled = MakeImage(scene, "EnabledCup", &rect, full * 0.7f, {},
                                     LeaderboardTableTemplate::EnabledCupSprite, kEnabledCupColor);
  Engine::Image& frame = MakeImage(scene, "OuterFrame", &rect, full + Vector2(6.0f, 6.0f), {},
                                   LeaderboardTableTemplate::CupFrameSprite, kFrameColor);
  cup.SetImages(&background, &frame, &disabled, &enabled);
  cup.SetState(LeagueIndicatorState::Locked);
  return cup;
}

UI::LeaderboardCompetitorElement& MakeRow(Engine::Scene& scene, Engine::Transform* parent, int index) {
  const float y =
      2.0f * Frame::OneUnitMovementAmount - static_cast<float>(index) * Frame::OneUnitMovementAmount;
  Engine::RectTransform& rect =
      MakeRect(scene, "Competitor_" + std::to_string(index), parent,
               {LeaderboardTableTemplate::RowWidth, Frame::CompetitorElementHeight}, {0.0f, y});
  auto& row = rect.gameObject().AddComponent<UI::LeaderboardCompetitorElement>();
  const Vector2 size{LeaderboardTableTemplate::RowWidth, Frame::CompetitorElementHeight};
  Engine::Image& background = MakeImage(scene, "Background", &rect, size, {},
                                        LeaderboardTableTemplate::RowBackgroundSprite, kRowColor);
  Engine::Image& frame =
      MakeImage(scene, "OuterFrame", &rect, size + Vector2(8.0f, 8.0f), {},
                LeaderboardTableTemplate::OuterFrameForNonFirstPositionSprite, kFrameColor);
  frame.SetEnabled(false);
  Engine::Text& position = MakeText(scene, "Position", &rect, {80.0f, 40.0f}, {-140.0f, 0.0f}, 26.0f,
                                    Engine::TextAlignment::MiddleLeft, kDarkText);
  Engine::Image& flag = MakeImage(scene, "Flag", &rect, {42.0f, 28.0f}, {-70.0f, 0.0f}, "", Color::White());
  Engine::Text& name = MakeText(scene, "Name", &rect, {210.0f, 40.0f}, {65.0f, 0.0f}, 26.0f,
                                Engine::TextAlignment::MiddleLeft, kDarkText);
  row.SetBackground(&background);
  row.SetOuterFrameImage(&frame);
  row.SetPlayerPositionText(&position);
  row.SetCountryFlag(&flag);
  row.SetPlayerNameText(&name);
  row.SetOuterFrameSprites(std::string(LeaderboardTableTemplate::OuterFrameForFirstPositionSprite),
                           std::string(LeaderboardTableTemplate::OuterFrameForNonFirstPositionSprite));
  return row;
}

}  // namespace

UI::LeaderboardTableElement& LeaderboardTableTemplate::Build(Engine::Scene& scene, Engine::Transform* parent,
                                                             const LeaderboardContent& content) {
  Engine::Scene::ConstructionScope scope(scene);
  Engine::RectTransform& root = MakeRect(scene, "LeaderboardTable", parent, {Width, Height}, {});
  auto& table = root.gameObject().AddComponent<UI::LeaderboardTableElement>();
  table.SetLeagueData(content.Leagues());

  Engine::RectTransform& cups = MakeRect(scene, "LeagueIndicators", &root, {Width, kCupSize}, {0.0f, kCupsY});
  std::vector<LeaderboardLeagueIndicatorElement*> indicators;
  const int leagueCount = static_cast<int>(content.Leagues().size());
  for (int i = 0; i < leagueCount; ++i) {
    indicators.push_back(
        &MakeCup(scene, &cups, i, leagueCount, content.Leagues()[static_cast<std::size_t>(i)].LeagueName));
  }
  table.SetLeagueIndicatorElements(std::move(indicators));

  Engine::Text& leagueName = MakeText(scene, "LeagueName", &root, {Width, 44.0f}, {0.0f, kLeagueNameY}, 32.0f,
                                      Engine::TextAlignment::MiddleCenter, Color::White());
  table.SetLeagueIndicatorText(&leagueName);

  // The window shows the five rows exactly; the grown player's row is left unclipped.
  const float windowHeight = kRows * Frame::OneUnitMovementAmount - Frame::GapBetweenCompetitorElements;
  Engine::RectTransform& window =
      MakeRect(scene, "Competitors", &root, {RowWidth + 12.0f, windowHeight}, {0.0f, kCompetitorsY});
  window.gameObject().AddComponent<Engine::RectMask>();
  auto& database = window.gameObject().AddComponent<LeaderboardDatabase>();
  database.SetCountryFlagsContainer(content.Flags());
  auto& frame = window.gameObject().AddComponent<LeaderboardCompetitorsFrame>();
  frame.SetDatabase(&database);
  std::vector<UI::LeaderboardCompetitorElement*> rows;
  for (int i = 0; i < kRows; ++i) rows.push_back(&MakeRow(scene, &window, i));
  frame.SetCompetitorElements(std::move(rows));
  table.SetCompetitorsFrame(&frame);
  return table;
}

}  // namespace CpiTemplate::ZelkoFakeLeaderboard::Scripts
