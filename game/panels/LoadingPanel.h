#pragma once

#include <memory>

#include "navigation/PanelView.h"

namespace Game::Scripts::Views::Panels {

// The panel shown from start-up until the first level is ready. It reports no success when it closes.
class LoadingPanel : public ZelkoNavigation::PanelView {
 public:
  using PanelView::Open;

  void Open(std::shared_ptr<ZelkoNavigation::PanelParams> params) override;
  void Close() override;
};

}  // namespace Game::Scripts::Views::Panels
