#pragma once

#include <memory>

#include "engine/core/Connection.h"
#include "navigation/OverlayView.h"

namespace Game::ZelkoTemplates::UI {

// Says the game needs the network; closes itself when the connection comes back (a loss while it
// shows changes nothing).
class NoInternetOverlay : public ZelkoNavigation::OverlayView {
 public:
  using OverlayView::Open;

  void Open(std::shared_ptr<ZelkoNavigation::OverlayParams> params) override;
  void Close() override;

 private:
  Engine::Connection _statusChanged;
};

}  // namespace Game::ZelkoTemplates::UI
