/*
 * Two backend events are answered here through the popup and overlay managers that Nav hands out.
 * A tracking request first stores its flags in static fields, and the overlay is later built from
 * those fields, so the immediate and the delayed path share one opening method. The registrar's
 * callback puts the static state back to its initial values, after which Initialize subscribes
 * anew.
 */
#include "templates/CommonUiController.h"

#include <memory>
#include <string>

#include "engine/core/StaticFacades.h"
#include "navigation/CommonContentTypes.h"
#include "navigation/Nav.h"
#include "navigation/NavigationType.h"
#include "navigation/OverlayManager.h"
#include "navigation/PopupManager.h"
#include "templates/IDFAAuthorizationOverlayParams.h"
#include "tq/ZelTqControllerBase.h"
#include "tq/ZelTqIDFAController.h"

namespace Game::ZelkoTemplates::UI {
namespace {
const Engine::StaticFacades::Registrar registrar("CommonUiController",
                                                 [] { CommonUiController::ResetStaticState(); });
}  // namespace

using ZelkoNavigation::Nav;

void CommonUiController::Initialize() {
  if (_initialized) return;
  _initialized = true;
  _updateRequired = ZelkoTQ::ZelTqControllerBase::UpdateRequired.Subscribe([] { OnUpdateRequired(); });
  _trackingScreen = ZelkoTQ::ZelTqIDFAController::IDFACustomUiAuthorizationInitiated.Subscribe(
      [](bool openedAtStart, bool isInitial) { OnCustomTrackingScreen(openedAtStart, isInitial); });
}

void CommonUiController::OnUpdateRequired() {
  if (ZelkoNavigation::PopupManager* popups = Nav::Popup())
    popups->Register(ZelkoNavigation::CommonContentTypes::UpdateRequiredPopup,
                     ZelkoNavigation::NavigationType::Stack);
}

void CommonUiController::OnCustomTrackingScreen(bool openedAtStart, bool isInitial) {
  _openedAtStart = openedAtStart;
  _isInitial = isInitial;
  ZelkoNavigation::OverlayManager* overlays = Nav::Overlay();
  // The flags are already stored at this point, so the getters report the request even though
  // nothing opens without an overlay manager.
  if (overlays == nullptr) return;
  if (!overlays->ActiveView) {
    OpenTrackingOverlay();
    return;
  }
  // Once is enough: a second request while waiting only updates the flags.
  if (_waitingForClose) return;
  _waitingForClose = true;
  _overlayClosed = overlays->Closed.Subscribe([](const std::string&) { OnOverlayClosed(); });
}

void CommonUiController::OnOverlayClosed() {
  // The flag and the subscription go before the overlay opens, so the tracking overlay's own
  // closing does not open it again. With requests (true, false) and then (false, true) during the
  // wait, one overlay opens, with (false, true).
  _waitingForClose = false;
  _overlayClosed = {};
  OpenTrackingOverlay();
}

void CommonUiController::OpenTrackingOverlay() {
  if (ZelkoNavigation::OverlayManager* overlays = Nav::Overlay())
    overlays->Open(std::make_shared<IDFAAuthorizationOverlayParams>(_openedAtStart, _isInitial));
}

void CommonUiController::ResetStaticState() {
  _initialized = false;
  _openedAtStart = false;
  _isInitial = false;
  _waitingForClose = false;
  _updateRequired = {};
  _trackingScreen = {};
  _overlayClosed = {};
}

}  // namespace Game::ZelkoTemplates::UI
