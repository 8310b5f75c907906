#pragma once

#include <memory>

#include "navigation/OverlayView.h"

namespace ZelkoNavigation {

// Sample: the minimal overlay (initialize, activate, report no success).
class MyOverlay : public OverlayView {
 public:
  using OverlayView::Open;
  void Open(std::shared_ptr<ZelkoNavigation::OverlayParams> params) override;
};

}  // namespace ZelkoNavigation
