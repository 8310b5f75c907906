#pragma once

#include <memory>

#include "navigation/PanelView.h"

namespace ZelkoNavigation {

// Sample: the minimal panel (initialize, activate, report no success).
class MyPanel : public PanelView {
 public:
  using PanelView::Open;
  void Open(std::shared_ptr<PanelParams> params) override;
};

}  // namespace ZelkoNavigation
