/*
 * Keeps the overlay open until a status change reports a connection; the subscription lasts from
 * Open to Close.
 */
#include "templates/NoInternetOverlay.h"

#include <utility>

#include "engine/core/Ref.h"
#include "utils/InternetConnectionController.h"

namespace Game::ZelkoTemplates::UI {

void NoInternetOverlay::Open(std::shared_ptr<ZelkoNavigation::OverlayParams> params) {
  OverlayView::Open(std::move(params));
  Engine::Ref<NoInternetOverlay> self(this);
  // Reacts to changes only, not to the state at opening. Opening again replaces the earlier
  // subscription.
  _statusChanged = ZelkoUtils::InternetConnectionController::StatusChanged.Subscribe([self](bool connected) {
    if (connected && self) self->Close();
  });
}

void NoInternetOverlay::Close() {
  OverlayView::Close();
  _statusChanged = {};
}

}  // namespace Game::ZelkoTemplates::UI
