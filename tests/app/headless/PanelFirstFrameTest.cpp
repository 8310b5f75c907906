#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/headless/HeadlessArguments.h"
#include "app/headless/HeadlessSession.h"
#include "engine/core/Context.h"
#include "engine/core/GameObject.h"
#include "engine/log/LogCapture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/controllers/CrossfadeBehaviour.h"
#include "game/panels/GameOverPanel.h"
#include "game/panels/InGamePanel.h"
#include "game/profile/PlayerData.h"

namespace App {
namespace {

using CpiTemplate::Game::Scripts::Behaviours::CrossfadeBehaviour;
using CpiTemplate::Game::Scripts::Models::PlayerData;
using GameOverPanel = ::Game::Scripts::Views::Panels::GameOverPanel;
using InGamePanel = ::Game::Scripts::Views::Panels::InGamePanel;

// What each opening of a panel shows in the first frame drawn with it: read in the Render phase of the
// first frame the panel is active, each time it opens.
struct Openings {
  struct GameOver {
    float topY;
    float largestShrunkScale;
    std::string message;
    int level;
  };
  struct InGame {
    std::string levelText;
    int level;
    float coverAlpha;
  };
  std::vector<GameOver> gameOver;
  std::vector<InGame> inGame;
  bool gameOverShown = false, inGameShown = false;

  void Watch(const HeadlessSession& session) {
    if (GameOverPanel* panel = session.panels().GameOver) {
      const bool shown = panel->gameObject().ActiveInHierarchy();
      if (shown && !gameOverShown) {
        GameOver seen{panel->TopArea() ? panel->TopArea()->AnchoredPosition().y : -1.0f, 0.0f,
                      panel->LevelCompleteMessage() ? panel->LevelCompleteMessage()->text() : "",
                      PlayerData::PlayerLevel()};
        for (const auto& element : panel->ShrinkedElements())
          if (element) seen.largestShrunkScale = std::max(seen.largestShrunkScale, element->LocalScale().x);
        gameOver.push_back(seen);
      }
      gameOverShown = shown;
    }
    if (InGamePanel* panel = session.panels().InGame) {
      const bool shown = panel->gameObject().ActiveInHierarchy();
      if (shown && !inGameShown) {
        CrossfadeBehaviour* cover = CrossfadeBehaviour::Instance();
        Engine::Image* image = cover ? cover->Image() : nullptr;
        const bool covering = image && image->gameObject().ActiveInHierarchy();
        inGame.push_back({panel->LevelText() ? panel->LevelText()->text() : "", PlayerData::PlayerLevel(),
                          covering ? image->EffectiveColor().a : 0.0f});
      }
      inGameShown = shown;
    }
  }
};

// Three levels by the bot: each panel's first frame already shows where its opening animation starts
// (the game-over panel's top area up at its closed place, its elements shrunk to nothing) with its own
// texts, and the in-game panel comes up under the cover, which then fades away.
TEST(PanelFirstFrameTest, EveryOpeningOfAPanelIsFirstDrawnAtTheStartOfItsTransition) {
  Engine::LogCapture log;
  HeadlessArguments arguments;
  arguments.player = HeadlessArguments::Player::Bot;
  arguments.playerGiven = true;
  arguments.seed = 4;
  arguments.speed = true;
  arguments.levels = 3;
  HeadlessSession session(arguments);
  ASSERT_TRUE(session.Booted());
  Openings openings;
  const uint64_t hook =
      session.platform().context().AddHook(Engine::FramePhase::Render, [&] { openings.Watch(session); });
  const std::vector<LevelReport> reports = session.PlayLevels(3);
  session.platform().context().RemoveHook(hook);
  ASSERT_EQ(reports.size(), 3u);

  ASSERT_GE(openings.gameOver.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const Openings::GameOver& seen = openings.gameOver[i];
    EXPECT_GT(seen.topY, GameOverPanel::TopAreaClosedY - 1.0f) << "opening " << i;
    EXPECT_EQ(seen.largestShrunkScale, 0.0f) << "opening " << i;
    const std::string expected = reports[i].result == LevelReport::Result::Won
                                     ? "LEVEL " + std::to_string(seen.level) + "\nCOMPLETED!"
                                     : "TRY\nAGAIN";
    EXPECT_EQ(seen.message, expected) << "opening " << i;
  }
  ASSERT_GE(openings.inGame.size(), 3u);
  for (size_t i = 0; i < openings.inGame.size(); ++i) {
    const Openings::InGame& seen = openings.inGame[i];
    EXPECT_EQ(seen.levelText, "LEVEL " + std::to_string(seen.level)) << "opening " << i;
    // Full, or one frame into its fade away when the fade starts in the panel's own frame.
    EXPECT_GT(seen.coverAlpha, 0.9f) << "opening " << i;
  }
}

}  // namespace
}  // namespace App
