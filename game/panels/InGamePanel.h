#pragma once

#include <memory>

#include "engine/core/Connection.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/ui/UpgradePanelBehaviour.h"
#include "navigation/PanelView.h"

namespace Game::Scripts::Views::Panels {

// The panel shown while a level plays: the level number, and, once a first level has been finished,
// the upgrade panel until the player first touches the play area.
class InGamePanel : public ZelkoNavigation::PanelView {
 public:
  using PanelView::Open;
  using UpgradePanelBehaviour = CpiTemplate::Game::Scripts::Behaviours::UI::UpgradePanelBehaviour;

  void Open(std::shared_ptr<ZelkoNavigation::PanelParams> params) override;
  void Close() override;

  Engine::Text* LevelText() const { return _levelText.Get(); }
  void SetLevelText(Engine::Text* text) { _levelText = text; }
  UpgradePanelBehaviour* UpgradePanel() const { return _upgradePanel.Get(); }
  void SetUpgradePanel(UpgradePanelBehaviour* panel) { _upgradePanel = panel; }
  // A first-touch handler waits to hide the upgrade panel.
  bool IsWaitingForFirstTouch() const { return _firstTouch.Connected(); }

 private:
  void ShowUpgradePanel(bool show);
  void OnFirstTouch();

  Engine::Ref<Engine::Text> _levelText;
  Engine::Ref<UpgradePanelBehaviour> _upgradePanel;
  Engine::Connection _firstTouch;
};

}  // namespace Game::Scripts::Views::Panels
