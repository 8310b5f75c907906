#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Connection.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "navigation/NonBlockedObjectInfo.h"

namespace ZelkoNavigation {

// Keeps one dimming image behind whatever popup or overlay is showing: under the overlay root
// while an overlay shows, else under the popup root; transparent for the popups listed as having a
// transparent background; lifting the listed objects above the dimming for their content types.
// It works only through the managers' events, subscribed when it is created.
class BlackenManager : public Engine::Behaviour {
 public:
  // The content types becoming visible (blank: take the active one).
  struct ViewState {
    std::string Popup;
    std::string Overlay;
  };

  // Editor data.
  Engine::Ref<Engine::Transform> PopupRoot;
  Engine::Ref<Engine::Transform> OverlayRoot;
  Engine::Ref<Engine::Transform> Background;
  Engine::Ref<Engine::Graphic> BackgroundImage;
  std::vector<NonBlockedObjectInfo> NonBlockedObjects;

  float InitialAlpha() const { return _initialAlpha; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void HandleElementElevation(const ViewState& views);
  void OnOverlayOpening(const std::string& contentType);
  void OnOverlayClosed(const std::string& contentType);
  void OnPopupOpening(const std::string& contentType);
  void OnPopupClosed(const std::string& contentType);
  void OnAllPopupsClosed();
  // Keeps the image's red, green and blue.
  void SetImageAlpha(float alpha);
  void SetBackgroundActive(bool active);
  void MoveBackgroundUnder(Engine::Transform* root);
  bool IsOverlayActive() const;
  bool IsPopupActive() const;

  float _initialAlpha = 1.0f;
  Engine::Connection _overlayOpening;
  Engine::Connection _overlayClosed;
  Engine::Connection _popupOpening;
  Engine::Connection _popupClosed;
  Engine::Connection _allPopupsClosed;
};

}  // namespace ZelkoNavigation
