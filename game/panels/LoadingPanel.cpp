/*
 * Open clears IsSuccess after the base Open, and Close runs OnClosed itself after the base Close.
 */
#include "game/panels/LoadingPanel.h"

#include <utility>

namespace Game::Scripts::Views::Panels {

void LoadingPanel::Open(std::shared_ptr<ZelkoNavigation::PanelParams> params) {
  PanelView::Open(std::move(params));
  IsSuccess = false;
}

void LoadingPanel::Close() {
  PanelView::Close();
  OnClosed();
}

}  // namespace Game::Scripts::Views::Panels
