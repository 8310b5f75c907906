/*
 * Opens, swaps and closes full-screen panels, with ActiveView deciding what is allowed. Open works
 * only when that is empty, so ChangePanel hands its Open call to CloseAndDo, to run once the
 * current panel is closed. Both paths end in PanelView::OpenPanel, which receives the same params
 * that Initialize saw.
 */
#include "navigation/PanelManager.h"

#include <utility>

#include "utils/ArgumentException.h"

namespace ZelkoNavigation {

PanelView* PanelManager::ActivePanelView() const {
  return dynamic_cast<PanelView*>(ActiveView.Get());
}

PanelView* PanelManager::Open(const std::string& contentType) {
  return Open(std::make_shared<PanelParams>(contentType));
}

PanelView* PanelManager::Open(std::shared_ptr<PanelParams> params) {
  if (ActiveView) {
    Log.Error(ActiveView->ContentType + " is ALREADY opened. Close it or use ChangePanel");
    return nullptr;
  }
  Log.Debug("Opening Panel: " + (params ? params->ContentType() : std::string()));
  if (Initialize(params) == nullptr) return nullptr;
  PanelView* panel = ActivePanelView();
  if (panel == nullptr) return nullptr;  // defined, but not a panel
  panel->OpenPanel(std::move(params));
  // Reads the active view again, so a panel that closed or replaced itself while opening is not
  // returned.
  return ActivePanelView();
}

void PanelManager::ChangePanel(const std::string& contentType) {
  ChangePanel(std::make_shared<PanelParams>(contentType));
}

void PanelManager::ChangePanel(std::shared_ptr<PanelParams> params) {
  if (!params) {
    Initialize(nullptr);  // logs the missing params
    return;
  }
  if (ActiveView && ActiveView->ContentType == params->ContentType()) return;
  Log.Debug("Changing Panel To: " + params->ContentType());
  // The Ref covers a manager destroyed before the delayed open runs, and capturing params by value
  // keeps them alive until then.
  Engine::Ref<PanelManager> self(this);
  CloseAndDo([self, params] {
    if (self) self->Open(params);
  });
}

PanelView* PanelManager::GetPanelView(const std::string& contentType) const {
  const ContentDefinitionDictionary& definitions = Definitions();
  if (!definitions.ContainsKey(contentType)) {
    // Undefined types throw here, while the popup and overlay look-ups return null.
    throw ZelkoUtils::ArgumentException("Content type " + contentType + " is not defined as a panel!");
  }
  return dynamic_cast<PanelView*>(definitions[contentType].Get());
}

void PanelManager::Close() {
  ContentManagerBase::Close();
  // The Ref still reaches the view for OnClosed if Close changes ActiveView, and the view is not
  // looked up twice.
  Engine::Ref<ContentBase> view = ActiveView;
  if (!view) return;
  Log.Debug("Closing Panel: " + view->ContentType);
  view->Close();
  // A panel whose own Close already reported the close is not reported twice (once per open).
  view->OnClosed();
}

void PanelManager::ContentClosed(bool isSuccess) {
  if (PanelView* panel = ActivePanelView()) {
    // Stored before the base handler runs, since the panel is found through ActiveView.
    PreviousPanelView = panel;
    Log.Debug("Panel Closed: " + panel->ContentType);
  }
  ContentManagerBase::ContentClosed(isSuccess);
}

}  // namespace ZelkoNavigation
