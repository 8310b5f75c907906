/*
 * Moves a single dimming image between the overlay root and the popup root in response to the
 * overlay and popup managers' events. Opening events show and place the image; closing events
 * restore its alpha, undo the lifting of objects and hide it once no view needs it. An overlay
 * takes precedence: while one is active, popup events neither move nor hide the image. The opening
 * handlers rely on the content type carried by the event, because ContentManagerBase raises
 * Opening before it updates ActiveView.
 */
#include "navigation/BlackenManager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "navigation/Nav.h"
#include "navigation/OverlayManager.h"
#include "navigation/PopupManager.h"

namespace ZelkoNavigation {

namespace {

// Empty text counts as blank, since all_of holds for an empty range. The unsigned char parameter
// matters: isspace is undefined for negative char values.
bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

std::string ActiveContentType(const ContentManagerBase* manager) {
  return manager != nullptr && manager->ActiveView ? manager->ActiveView->ContentType : std::string();
}

}  // namespace

void BlackenManager::Awake() {
  // Parents and alpha are recorded before subscribing, because the handlers change both and later
  // restore these values.
  for (NonBlockedObjectInfo& info : NonBlockedObjects) {
    info.OriginalParent = info.Object ? info.Object->Parent() : nullptr;
  }
  if (BackgroundImage) _initialAlpha = BackgroundImage->Color().a;

  // The handlers capture a handle instead of a raw pointer, so an event arriving after this
  // component is gone does nothing.
  Engine::Ref<BlackenManager> self(this);
  if (OverlayManager* overlays = Nav::Overlay()) {
    _overlayOpening = overlays->Opening.Subscribe([self](const std::string& type) {
      if (self) self->OnOverlayOpening(type);
    });
    _overlayClosed = overlays->Closed.Subscribe([self](const std::string& type) {
      if (self) self->OnOverlayClosed(type);
    });
  }
  if (PopupManager* popups = Nav::Popup()) {
    _popupOpening = popups->Opening.Subscribe([self](const std::string& type) {
      if (self) self->OnPopupOpening(type);
    });
    _popupClosed = popups->Closed.Subscribe([self](const std::string& type) {
      if (self) self->OnPopupClosed(type);
    });
    _allPopupsClosed = popups->AllPopupsClosed.Subscribe([self] {
      if (self) self->OnAllPopupsClosed();
    });
  }
}

void BlackenManager::OnDestroy() {
  _overlayOpening.Disconnect();
  _overlayClosed.Disconnect();
  _popupOpening.Disconnect();
  _popupClosed.Disconnect();
  _allPopupsClosed.Disconnect();
}

// A blank field falls back to the manager's active view. Popup lists count only when no overlay is
// involved: with popup "A" active and overlay "B" opening, an object listed for "A" alone is not
// lifted.
void BlackenManager::HandleElementElevation(const ViewState& views) {
  for (NonBlockedObjectInfo& info : NonBlockedObjects) {
    std::string overlay = IsBlank(views.Overlay) ? ActiveContentType(Nav::Overlay()) : views.Overlay;
    std::string popup = IsBlank(views.Popup) ? ActiveContentType(Nav::Popup()) : views.Popup;
    Engine::Transform* object = info.Object.Get();
    if (object == nullptr) continue;
    // Lifted objects sit under the dimming image's own object: over the dimming, under the view.
    if ((IsBlank(overlay) && info.Lists(popup)) || info.Lists(overlay)) {
      object->SetParent(Background.Get());
      return;
    }
    object->SetParent(info.OriginalParent.Get());
    object->SetAsFirstSibling();
  }
}

void BlackenManager::OnOverlayOpening(const std::string& contentType) {
  SetBackgroundActive(true);
  HandleElementElevation({.Popup = {}, .Overlay = contentType});
  MoveBackgroundUnder(OverlayRoot.Get());
}

void BlackenManager::OnPopupOpening(const std::string& contentType) {
  PopupManager* popups = Nav::Popup();
  if (popups != nullptr) {
    const std::vector<std::string>& transparent = popups->PopupsWithTransparentBackground();
    if (std::find(transparent.begin(), transparent.end(), contentType) != transparent.end())
      SetImageAlpha(0.0f);
  }
  // Runs even under an active overlay: the blank overlay field then resolves to that overlay, so
  // its lists decide.
  HandleElementElevation({.Popup = contentType, .Overlay = {}});
  // The dimming stays with a shown overlay.
  if (IsOverlayActive()) return;
  SetBackgroundActive(true);
  MoveBackgroundUnder(PopupRoot.Get());
}

void BlackenManager::OnOverlayClosed(const std::string&) {
  HandleElementElevation({});
  if (!IsPopupActive()) SetBackgroundActive(false);
  // Done even when the image was just hidden, so a popup still open or opening next has the
  // dimming under its own root.
  MoveBackgroundUnder(PopupRoot.Get());
}

// Leaves the image active; for popups, hiding it waits for AllPopupsClosed.
void BlackenManager::OnPopupClosed(const std::string&) {
  SetImageAlpha(_initialAlpha);
  HandleElementElevation({});
}

void BlackenManager::OnAllPopupsClosed() {
  if (!IsOverlayActive()) SetBackgroundActive(false);
}

void BlackenManager::SetImageAlpha(float alpha) {
  Engine::Graphic* image = BackgroundImage.Get();
  if (image == nullptr) return;
  Engine::Color color = image->Color();
  color.a = alpha;
  image->SetColor(color);
}

void BlackenManager::SetBackgroundActive(bool active) {
  if (Engine::Transform* background = Background.Get()) {
    if (background->gameObject().ActiveSelf() != active) background->gameObject().SetActive(active);
  }
}

void BlackenManager::MoveBackgroundUnder(Engine::Transform* root) {
  Engine::Transform* background = Background.Get();
  if (background == nullptr || root == nullptr) return;
  background->SetParent(root);
  // As first sibling the image stays behind the root's other children.
  background->SetAsFirstSibling();
}

bool BlackenManager::IsOverlayActive() const {
  OverlayManager* overlays = Nav::Overlay();
  return overlays != nullptr && overlays->ActiveView;
}

bool BlackenManager::IsPopupActive() const {
  PopupManager* popups = Nav::Popup();
  return popups != nullptr && popups->ActiveView;
}

}  // namespace ZelkoNavigation
