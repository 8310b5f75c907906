#pragma once

#include <memory>

#include "navigation/PopupView.h"

namespace ZelkoNavigation {

// Sample: the minimal popup (initialize, activate, report no success).
class MyPopup : public PopupView {
 public:
  using PopupView::Open;
  void Open(std::shared_ptr<PopupParams> params) override;
};

}  // namespace ZelkoNavigation
