/*
 * Connects overlay requests to the view that carries them out. Opening runs Initialize, reads the
 * result back through ActiveView and hands the params to that view. Closing runs the base steps
 * and then leaves the rest to the view, whose report of being closed is handled in ContentClosed.
 */
#include "navigation/OverlayManager.h"

#include <utility>

namespace ZelkoNavigation {

OverlayView* OverlayManager::ActiveOverlayView() const {
  return dynamic_cast<OverlayView*>(ActiveView.Get());
}

OverlayView* OverlayManager::Open(const std::string& contentType) {
  if (ActiveView) {
    Log.Error("Can NOT open " + contentType + " overlay because " + ActiveView->ContentType +
              " is ALREADY active!");
    return nullptr;
  }
  return Open(std::make_shared<OverlayParams>(contentType));
}

OverlayView* OverlayManager::Open(std::shared_ptr<OverlayParams> params) {
  Log.Debug("Opening Overlay: " + (params ? params->ContentType() : std::string()));
  // Takes a copy of the pointer, because the view still needs params below. A null result ends the
  // open before ActiveView is read.
  if (Initialize(params) == nullptr) return nullptr;
  OverlayView* view = ActiveOverlayView();
  if (view == nullptr) return nullptr;  // defined, but not an overlay
  view->OpenOverlay(std::move(params));
  return view;
}

OverlayView* OverlayManager::GetOverlayView(const std::string& contentType) const {
  const ContentDefinitionDictionary& definitions = Definitions();
  if (!definitions.ContainsKey(contentType)) return nullptr;
  return dynamic_cast<OverlayView*>(definitions[contentType].Get());
}

void OverlayManager::Close() {
  ContentManagerBase::Close();
  OverlayView* view = ActiveOverlayView();
  if (view == nullptr) return;
  Log.Debug("Closing Overlay: " + view->ContentType);
  // With animation on, OverlayView's Close only starts the closing tween, so deactivation and the
  // closed report come later.
  view->Close();
}

void OverlayManager::ContentClosed(bool isSuccess) {
  if (OverlayView* view = ActiveOverlayView()) {
    // Stored before the base handler runs, since the view is found through ActiveView.
    PreviousOverlayView = view;
    Log.Debug("Overlay Closed: " + view->ContentType);
  }
  ContentManagerBase::ContentClosed(isSuccess);
}

void OverlayManager::CloseButtonClicked() {
  OverlayView* view = ActiveOverlayView();
  if (view == nullptr) {
    Log.Error("ActivePopupView is NULL!");
    return;
  }
  view->CloseButtonClicked();
}

}  // namespace ZelkoNavigation
