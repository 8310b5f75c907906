#pragma once

#include <string_view>
#include <utility>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/feedback/ComboTextDictionary.h"
#include "game/panels/GameOverPanel.h"
#include "game/panels/InGamePanel.h"
#include "game/panels/LoadingPanel.h"
#include "navigation/PanelManager.h"

namespace Game::Scripts::Views::Panels {

// The game's three panels as the scene holds them, built in code under the panel manager's object,
// inactive (as closed views are) and defined in the manager under their content types:
//
//   LoadingPanel       full-screen cover with "LOADING..."
//   InGamePanel        LevelText (top), Currency (top right), ComboText with the ComboTextController,
//                      SuccessWords, UpgradePanel (bottom; UpgradePanelBehaviour, UIScaleUtility; hidden)
//   GameOverPanel      dimmed Background; TopArea (drops in from Y 225) with the Currency; Title;
//                      EmojiArea with Rays and Emoji; ClaimGroup with EarnedAmountArea (coin, "+amount")
//                      and ClaimButton ("CLAIM", the amount); RejectButton (no graphic: never shown);
//                      the league table when given; MovingCoins (10 coins flying to the Currency's coin)
class GamePanelsTemplate {
 public:
  GamePanelsTemplate() = delete;

  struct Panels {
    LoadingPanel* Loading = nullptr;
    InGamePanel* InGame = nullptr;
    GameOverPanel* GameOver = nullptr;
  };

  // Sprite names the renderer resolves.
  static constexpr std::string_view CoinSprite = "CoinIcon";
  static constexpr std::string_view VictoryEmojiSprite = "UI/EmojiVictory";
  static constexpr std::string_view DefeatEmojiSprite = "UI/EmojiDefeat";
  static constexpr std::string_view EmojiRaysSprite = "UI/EmojiRays";
  static constexpr int CoinCount = 10;
  static constexpr float ComboEndDuration = 2.0f;

  // Binds the economy views to the profile (EconomyProfileBinding), then builds and defines the three
  // panels. Without a league table the game-over panel shows its emoji.
  static Panels Build(Engine::Scene& scene, ZelkoNavigation::PanelManager& manager);
  // The same with the league table: `buildTable(scene, parent)` builds the table under `parent` and
  // returns its table component, e.g.
  //   [&](Engine::Scene& s, Engine::Transform* parent) -> auto& {
  //     return LeaderboardTableTemplate::Build(s, parent, content); }
  template <class BuildTable>
  static Panels Build(Engine::Scene& scene, ZelkoNavigation::PanelManager& manager, BuildTable&& buildTable) {
    Engine::Scene::ConstructionScope scope(scene);
    Panels panels = Build(scene, manager);
    auto& table = std::forward<BuildTable>(buildTable)(scene, &panels.GameOver->transform());
    panels.GameOver->SetLeaderboardTableElement(&table);
    // The coins fly over everything.
    if (Elements::MovingCoinAnimator* coins = panels.GameOver->MovingCoin())
      coins->transform().SetAsLastSibling();
    return panels;
  }

  static LoadingPanel& BuildLoadingPanel(Engine::Scene& scene, Engine::Transform* parent);
  static InGamePanel& BuildInGamePanel(Engine::Scene& scene, Engine::Transform* parent);
  static GameOverPanel& BuildGameOverPanel(Engine::Scene& scene, Engine::Transform* parent);

  // What the combo counter says from two hits on; beyond the last count its entry stays.
  static CpiTemplate::Game::Scripts::Models::ComboTextDictionary ComboTexts();
};

}  // namespace Game::Scripts::Views::Panels
