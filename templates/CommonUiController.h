#pragma once

#include "engine/core/Connection.h"

namespace Game::ZelkoTemplates::UI {

// Turns two backend events into views: a required update registers the update popup, and the
// backend's request for the custom tracking screen opens the tracking-permission overlay, at once
// or, while another overlay shows, as soon as an overlay closes.
class CommonUiController {
 public:
  CommonUiController() = delete;

  // Once per game, after its context exists (later calls do nothing).
  static void Initialize();
  static bool IsInitialized() { return _initialized; }

  // The flags of the last tracking-screen request.
  static bool OpenedAtStart() { return _openedAtStart; }
  static bool IsInitial() { return _isInitial; }

  // Not set up, no listeners (registered with StaticFacades).
  static void ResetStaticState();

 private:
  static void OnUpdateRequired();
  static void OnCustomTrackingScreen(bool openedAtStart, bool isInitial);
  static void OnOverlayClosed();
  static void OpenTrackingOverlay();

  static inline bool _initialized = false;
  static inline bool _openedAtStart = false;
  static inline bool _isInitial = false;
  static inline bool _waitingForClose = false;
  static inline Engine::Connection _updateRequired;
  static inline Engine::Connection _trackingScreen;
  static inline Engine::Connection _overlayClosed;
};

}  // namespace Game::ZelkoTemplates::UI
