#include "navigation/Nav.h"

#include <chrono>

#include "engine/core/Application.h"
#include "engine/core/Objects.h"
#include "engine/core/StaticFacades.h"
#include "navigation/CommonContentTypes.h"
#include "navigation/OverlayManager.h"
#include "navigation/PanelManager.h"
#include "navigation/PopupManager.h"

namespace ZelkoNavigation {

namespace {

template <class T>
T* Cached(Engine::Ref<T>& cache) {
  if (T* live = cache.Get()) return live;
  T* found = Engine::FindObjectOfType<T>();
  cache = found;
  return found;
}

}  // namespace

PanelManager* Nav::Panel() {
  return Cached(_panel);
}

PopupManager* Nav::Popup() {
  return Cached(_popup);
}

OverlayManager* Nav::Overlay() {
  return Cached(_overlay);
}

void Nav::HandleEscapeButton() {
  if (ZelkoNavigation::PopupManager* popups = Popup()) {
    if (PopupView* popup = popups->ActivePopupView(); popup != nullptr && popup->CloseButton) popups->Close();
  }
  ZelkoNavigation::PanelManager* panels = Panel();
  if (panels == nullptr || !panels->ActiveView) return;
  // Without a main menu the open panel stands in for it: changing to an undefined panel would
  // close this one and leave none.
  const bool hasMainMenu = panels->Definitions().ContainsKey(CommonContentTypes::MainMenuPanel);
  if (hasMainMenu && panels->ActiveView->ContentType != CommonContentTypes::MainMenuPanel) {
    panels->ChangePanel(CommonContentTypes::MainMenuPanel);
    return;
  }
  const UtcClock::TimePoint now = UtcClock::Now();
  if (_lastQuitRequest != UtcClock::TimePoint::min() &&
      now - _lastQuitRequest < std::chrono::milliseconds(1000)) {
    // A page cannot close itself; quitting would only stop the game on its last frame.
    if (Engine::Application::Platform() != Engine::RuntimePlatform::Web) Engine::Application::Quit();
    return;
  }
  _lastQuitRequest = now;
}

void Nav::ResetStaticState() {
  _panel = {};
  _popup = {};
  _overlay = {};
  _lastQuitRequest = UtcClock::TimePoint::min();
}

namespace {

// The cached managers and the back key's last press belong to one game.
const Engine::StaticFacades::Registrar navRegistrar("Nav", [] { Nav::ResetStaticState(); });

}  // namespace

}  // namespace ZelkoNavigation
