#pragma once

#include "engine/core/Ref.h"
#include "navigation/MorNavigation.h"
#include "navigation/UtcClock.h"

namespace ZelkoNavigation {

// The static facade through which all code reaches the panel, popup and overlay managers.
class Nav : public MorNavigation {
 public:
  // The loaded scene's active manager, cached while it lives; null when there is none (then the
  // next access searches again).
  static ZelkoNavigation::PanelManager* Panel();
  static ZelkoNavigation::PopupManager* Popup();
  static ZelkoNavigation::OverlayManager* Overlay();

  // The platform's back key: closes a popup that has a close button, returns to the main menu
  // panel, and on the main menu (or on any panel when none is defined) quits when pressed twice
  // within a second, except on the web.
  static void HandleEscapeButton();

  // Forgets the cached managers and the last back-key press (the StaticFacades reset).
  static void ResetStaticState();

 private:
  static inline Engine::Ref<ZelkoNavigation::PanelManager> _panel;
  static inline Engine::Ref<ZelkoNavigation::PopupManager> _popup;
  static inline Engine::Ref<ZelkoNavigation::OverlayManager> _overlay;
  static inline UtcClock::TimePoint _lastQuitRequest = UtcClock::TimePoint::min();
};

}  // namespace ZelkoNavigation
