/*
 * Open sets the level text and decides whether the upgrade panel appears; OnFirstTouch takes it
 * away again. The _firstTouch connection links the two and shows whether a touch is still awaited.
 */
#include "game/panels/InGamePanel.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "game/input/InputController.h"
#include "game/profile/PlayerData.h"

namespace Game::Scripts::Views::Panels {
namespace {

using CpiTemplate::Game::Scripts::Models::PlayerData;

}  // namespace

void InGamePanel::ShowUpgradePanel(bool show) {
  if (UpgradePanelBehaviour* panel = _upgradePanel.Get()) panel->gameObject().SetActive(show);
}

void InGamePanel::Open(std::shared_ptr<ZelkoNavigation::PanelParams> params) {
  // Hidden first, so a panel left visible by an untouched earlier opening does not stay when no
  // first level is completed.
  ShowUpgradePanel(false);
  if (Engine::Text* text = _levelText.Get())
    text->SetText("LEVEL " + std::to_string(PlayerData::PlayerLevel()));
  if (PlayerData::FirstLevelCompleted()) {
    ShowUpgradePanel(true);
    // One handler at a time: an opening that saw no touch leaves its handler to be replaced.
    Engine::Ref<InGamePanel> self(this);
    _firstTouch = CpiTemplate::Game::Scripts::InputController::PointerDown.Subscribe([self](Engine::Vector2) {
      if (self) self->OnFirstTouch();
    });
  }
  PanelView::Open(std::move(params));
}

void InGamePanel::OnFirstTouch() {
  // Dropping the connection makes this run once per opening; later touches no longer reach the
  // panel.
  _firstTouch.Disconnect();
  ShowUpgradePanel(false);
}

void InGamePanel::Close() {
  PanelView::Close();
  OnClosed();
}

}  // namespace Game::Scripts::Views::Panels
