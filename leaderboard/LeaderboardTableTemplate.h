#pragma once

#include <string_view>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "leaderboard/LeaderboardContent.h"
#include "leaderboard/LeaderboardTableElement.h"

namespace CpiTemplate::ZelkoFakeLeaderboard::Scripts {

// Builds the league table as the game-over panel holds it: a row of league cups, the league's name and a
// masked window of five competitor rows, one pitch apart and centred on 0, wired to the content's leagues
// and flags. Built in a construction scope, so the rows record their places when they wake up.
class LeaderboardTableTemplate {
 public:
  LeaderboardTableTemplate() = delete;

  static constexpr float Width = 440.0f;
  static constexpr float Height = 420.0f;
  static constexpr float RowWidth = 380.0f;

  // Sprite names the renderer resolves (flags come from the content).
  static constexpr std::string_view RowBackgroundSprite = "Leaderboard/RowBackground";
  static constexpr std::string_view OuterFrameForFirstPositionSprite = "Leaderboard/OuterFrameFirst";
  static constexpr std::string_view OuterFrameForNonFirstPositionSprite = "Leaderboard/OuterFrame";
  static constexpr std::string_view CupBackgroundSprite = "Leaderboard/CupBackground";
  static constexpr std::string_view CupFrameSprite = "Leaderboard/CupFrame";
  static constexpr std::string_view EnabledCupSprite = "Leaderboard/CupEnabled";
  static constexpr std::string_view DisabledCupSprite = "Leaderboard/CupDisabled";

  // The table's root is an active object named "LeaderboardTable" under `parent` (or a root).
  static UI::LeaderboardTableElement& Build(Engine::Scene& scene, Engine::Transform* parent,
                                            const LeaderboardContent& content);
};

}  // namespace CpiTemplate::ZelkoFakeLeaderboard::Scripts
