#pragma once

#include <string_view>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "navigation/BlackenManager.h"
#include "navigation/OverlayManager.h"
#include "navigation/PopupManager.h"
#include "templates/AdsNotReadyOverlay.h"
#include "templates/ConsentOverlay.h"
#include "templates/IDFAAuthorizationOverlay.h"
#include "templates/LoadingOverlay.h"
#include "templates/NoAdsPopup.h"
#include "templates/NoInternetOverlay.h"
#include "templates/SettingsPopup.h"
#include "templates/SoundSetting.h"
#include "templates/UpdateRequiredPopup.h"

namespace Game::ZelkoTemplates::UI {

// The common popups and overlays as the scene holds them, built in code in the look of the game's
// panels (night-blue cards, white bold titles, green action buttons), each inactive under its
// manager and defined there under its content type:
//
//   popups     UpdateRequiredPopup ("UPDATE" opens the store page), SettingsPopup (the sound switch,
//              a hidden restore button, a close button), NoAdsPopup (a close button)
//   overlays   IDFAAuthorizationOverlay (glow, header, description, "Allow" and "Later"),
//              ConsentOverlay (text with links, "OK" closes it), NoInternetOverlay, LoadingOverlay,
//              AdsNotReadyOverlay ("OK" closes it)
//
// Build makes the popup and overlay layers too: two canvases above `canvasOrder`, scaled from the
// reference screen, with their managers and the one dimming background (BlackenManager).
class CommonUiTemplate {
 public:
  CommonUiTemplate() = delete;

  static constexpr std::string_view ConsentText =
      "We use your data to keep the game running and to improve it. By playing you agree to our "
      "<link=https://brakkor.example/terms><color=#4FC3F7>Terms of Service</color></link> and our "
      "<link=https://brakkor.example/privacy><color=#4FC3F7>Privacy Policy</color></link>.";

  struct Views {
    ZelkoNavigation::PopupManager* Popups = nullptr;
    ZelkoNavigation::OverlayManager* Overlays = nullptr;
    ZelkoNavigation::BlackenManager* Dimmer = nullptr;
    UpdateRequiredPopup* UpdateRequired = nullptr;
    SettingsPopup* Settings = nullptr;
    NoAdsPopup* NoAds = nullptr;
    IDFAAuthorizationOverlay* Tracking = nullptr;
    ConsentOverlay* Consent = nullptr;
    NoInternetOverlay* NoInternet = nullptr;
    LoadingOverlay* Loading = nullptr;
    AdsNotReadyOverlay* AdsNotReady = nullptr;
  };

  struct Layout {
    float referenceWidth = 1080.0f;
    float referenceHeight = 1920.0f;
    int popupCanvasOrder = 60;
    int overlayCanvasOrder = 70;
  };

  // The two layers at the scene's root, their managers, the dimmer and every view. `sound` (may be
  // null) is the player's sound setting for the settings popup; it must outlive the scene.
  static Views Build(Engine::Scene& scene, const Layout& layout, SoundSetting* sound);

  // The views alone, under existing managers.
  static void BuildPopups(Engine::Scene& scene, ZelkoNavigation::PopupManager& popups, SoundSetting* sound,
                          Views& views);
  static void BuildOverlays(Engine::Scene& scene, ZelkoNavigation::OverlayManager& overlays, Views& views);
};

}  // namespace Game::ZelkoTemplates::UI
