/*
 * Collects popup requests in a wait list and feeds them to the screen. Register and Restore add an
 * entry and start the opening routine, which polls ShouldOpen and then passes control to
 * ContinueOpening. From there the front entry is shown, the start is put off until the panel's
 * animations end, or AllPopupsClosed is raised for an empty list. ContentClosed starts the routine
 * again, so one close leads to the next popup. Open goes straight to Show and touches none of
 * this.
 */
#include "navigation/PopupManager.h"

#include <typeinfo>
#include <utility>

#include "coroutine/CoroutineController.h"
#include "engine/core/TypeName.h"
#include "engine/routine/Wait.h"
#include "engine/ui/Canvas.h"
#include "navigation/IPanelAnimationsHandler.h"
#include "navigation/Nav.h"
#include "navigation/PanelManager.h"

namespace ZelkoNavigation {

namespace {

using ZelkoCoroutine::CoroutineController;

// The params' class, as "Namespace.Class", for the register lines.
std::string ClassText(const ContentParams& params) {
  return Engine::TypeName::Dotted(typeid(params));
}

}  // namespace

void PopupManager::Start() {
  ContentManagerBase::Start();
  // Read once, so a later change of the canvas order does not reach CurrentOrder. A canvas order
  // of 10 gives popups 15; without a canvas they get 5.
  if (const Engine::Canvas* canvas = GetComponent<Engine::Canvas>()) _parentOrder = canvas->SortingOrder();
}

void PopupManager::OnDestroy() {
  // The panel manager and the panel can outlive this object, so both handlers are removed from
  // their events here.
  UnsubscribePanelOpening();
  UnsubscribePanelAnimations();
  ContentManagerBase::OnDestroy();
}

PopupView* PopupManager::ActivePopupView() const {
  return dynamic_cast<PopupView*>(ActiveView.Get());
}

PopupView* PopupManager::GetPopupView(const std::string& contentType) const {
  const ContentDefinitionDictionary& definitions = Definitions();
  if (!definitions.ContainsKey(contentType)) return nullptr;
  return dynamic_cast<PopupView*>(definitions[contentType].Get());
}

bool PopupManager::ExistsInQueue(const std::string& contentType) const {
  for (const std::shared_ptr<ViewInfo>& entry : _waitList) {
    if (entry && entry->Params && entry->Params->ContentType() == contentType) return true;
  }
  return false;
}

bool PopupManager::IsBlacklisted(const std::string& contentType) const {
  PanelManager* panels = Nav::Panel();
  // Without an active panel no blacklist applies.
  if (panels == nullptr || !panels->ActiveView) return false;
  const std::string& panelType = panels->ActiveView->ContentType;
  return BlackLists.ContainsKey(panelType) && BlackLists[panelType].Contains(contentType);
}

void PopupManager::Register(const std::string& contentType, ZelkoNavigation::NavigationType navigationType) {
  Register(std::make_shared<PopupParams>(contentType, navigationType, false));
}

void PopupManager::Register(std::shared_ptr<PopupParams> params) {
  if (!params) {
    Log.Error("Content Params could NOT be found!");
    return;
  }
  Log.Debug("REGISTER POPUP: " + ClassText(*params));
  std::shared_ptr<ViewInfo> entry = ViewInfo::CreateOpenInfo(params);
  const std::string& contentType = params->ContentType();
  // Only types in NoDuplicateList are checked, against the shown popup as well as the waiting
  // ones. A discarded request returns before IncomingPopupScreen is raised.
  if (NoDuplicateList.Contains(contentType) &&
      ((ActiveView && ActiveView->ContentType == contentType) || ExistsInQueue(contentType))) {
    Log.Error("Same content with type " + contentType + " exists in queue. Discarding...");
    return;
  }
  IncomingPopupScreen.Raise();
  // The request is not in the list yet, so ShouldOpen judges the present front entry, not this
  // one. Passing false keeps the test from subscribing or stopping the routine. With
  // ShouldOpenPopup off, for example, a Queue request is turned into Stack and goes in front of
  // the others.
  if (IsBlacklisted(contentType) || !ShouldOpen(false)) params->SetNavigationType(NavigationType::Stack);
  if (params->NavigationType() == NavigationType::Stack) {
    _waitList.Push(std::move(entry));
  } else {
    _waitList.Enqueue(std::move(entry));
  }
  StartOpening(false);
}

bool PopupManager::Restore(const std::string& contentType, std::any restoreArgs) {
  std::shared_ptr<ViewInfo> entry = ViewInfo::CreateRestoreInfo(contentType, std::move(restoreArgs));
  if (!entry->Params) {
    Log.Error("ATTEMPTED TO RESTORE A POPUP NEVER OPENED BEFORE! THIS IS NOT ALLOWED!");
    return false;
  }
  Log.Debug("REGISTER POPUP FOR RESTORE: " + ClassText(*entry->Params));
  IncomingPopupScreen.Raise();
  _waitList.Push(std::move(entry));
  StartOpening(false);
  return true;
}

PopupView* PopupManager::Open(const std::string& contentType,
                              ZelkoNavigation::NavigationType navigationType) {
  return Show(std::make_shared<PopupParams>(contentType, navigationType));
}

bool PopupManager::ShouldOpen(bool shouldRegisterForPanelOpen) {
  std::shared_ptr<ViewInfo> front = _waitList.PeekStack();
  // ForceShow skips the blacklist tests below but still needs the switch. It counts only for the
  // front entry; a forced popup further back has no effect yet.
  if (ShouldOpenPopup && front && front->Params && front->Params->ForceShow) return true;
  bool hold = false;
  // A shown popup that the present panel blacklists holds the list too, whatever the front entry
  // is. An empty list without such a popup depends on the switch alone, which lets the routine go
  // on and raise AllPopupsClosed.
  if (ActiveView && IsBlacklisted(ActiveView->ContentType)) {
    hold = true;
  } else if (!front) {
    return ShouldOpenPopup;
  } else if (front->Params && IsBlacklisted(front->Params->ContentType())) {
    hold = true;
  }
  // With only the switch off there is no hold: the routine keeps polling and notices when it is
  // turned on. A blacklist hold ends the polling and relies on the panel event instead.
  if (!hold) return ShouldOpenPopup;
  if (shouldRegisterForPanelOpen) HoldForNextPanel();
  return false;
}

void PopupManager::HoldForNextPanel() {
  PanelManager* panels = Nav::Panel();
  // One subscription is enough: every block waits for the same next panel.
  if (panels != nullptr && !(_panelOpeningToken && _panelOpeningSource.Get() == panels)) {
    // Drops a subscription to an earlier panel manager before the fields are overwritten, or its
    // token would be lost.
    UnsubscribePanelOpening();
    Engine::Ref<PopupManager> self(this);
    _panelOpeningSource = panels;
    _panelOpeningToken = panels->Opening.Add([self](const std::string&) {
      if (self) self->OnPanelOpening();
    });
  }
  if (CoroutineController::IsCoroutineRunning(OpeningRoutineKey))
    CoroutineController::StopCoroutine(OpeningRoutineKey);
}

void PopupManager::OnPanelOpening() {
  // Comes before the restart, so that a new blacklist hold can subscribe afresh without being
  // cleared here.
  UnsubscribePanelOpening();
  StartOpening(false);
}

void PopupManager::UnsubscribePanelOpening() {
  // If the source is gone there is nothing to remove the handler from, and only the fields are
  // reset.
  if (PanelManager* source = _panelOpeningSource.Get(); source && _panelOpeningToken) {
    source->Opening.Remove(_panelOpeningToken);
  }
  _panelOpeningSource.Reset();
  _panelOpeningToken = {};
}

void PopupManager::OnPanelAnimationsFinished() {
  UnsubscribePanelAnimations();
  // Passes true because the wait has just ended; ContinueOpening then does not ask the panel about
  // its animations again.
  StartOpening(true);
}

void PopupManager::UnsubscribePanelAnimations() {
  if (ContentBase* panel = _animatingPanel.Get(); panel && _panelAnimationsToken) {
    // The event belongs to the handler interface while the Ref holds a ContentBase, hence the cast
    // back.
    if (auto* handler = dynamic_cast<IPanelAnimationsHandler*>(panel)) {
      handler->AllAnimationsFinished().Remove(_panelAnimationsToken);
    }
  }
  _animatingPanel.Reset();
  _panelAnimationsToken = {};
}

void PopupManager::StartOpening(bool skipAnimations) {
  // Every start replaces the running routine: they share the default key.
  CoroutineController::StartCoroutine(
      OpenFromQueue(Engine::Ref<PopupManager>(this), skipAnimations).Named(OpeningRoutineKey), true);
}

Engine::Routine PopupManager::OpenFromQueue(Engine::Ref<PopupManager> self, bool skipAnimations) {
  // Evaluated once a frame. A blacklist block stops this routine inside ShouldOpen; the stop takes
  // effect at the next resumption, so a stopped routine never goes on.
  while (true) {
    // Tested after every wait, because the manager may be destroyed between frames.
    if (!self) co_return;
    if (self->ShouldOpen(true)) break;
    co_yield Engine::Wait::NextFrame();
  }
  self->ContinueOpening(skipAnimations);
}

void PopupManager::ContinueOpening(bool skipAnimations) {
  // The next attempt comes when the active popup closes.
  if (ActiveView) return;
  // This wait is not polled: the routine ends and OnPanelAnimationsFinished starts a new one.
  // Panels without the handler interface cause no delay.
  if (!skipAnimations) {
    PanelManager* panels = Nav::Panel();
    PanelView* panel = panels ? panels->ActivePanelView() : nullptr;
    auto* handler = dynamic_cast<IPanelAnimationsHandler*>(panel);
    if (handler != nullptr && !handler->IsAnimationsFinished()) {
      // Several starts may arrive during one panel's animations. Three Register calls, for
      // instance, still leave a single subscription, while a different panel replaces the old one.
      if (_animatingPanel.Get() != panel || !_panelAnimationsToken) {
        UnsubscribePanelAnimations();
        Engine::Ref<PopupManager> self(this);
        _animatingPanel = panel;
        _panelAnimationsToken = handler->AllAnimationsFinished().Add([self](bool) {
          if (self) self->OnPanelAnimationsFinished();
        });
      }
      return;
    }
  }
  if (_waitList.Count() > 0) {
    // Taken off the list before it is shown, so an entry that fails to open is not tried again.
    // One run handles one entry.
    std::shared_ptr<ViewInfo> entry = _waitList.Pop();
    if (entry->Restore) {
      ShowOnRestore(*entry);
    } else {
      Show(entry->Params);
    }
    return;
  }
  AllPopupsClosed.Raise();
}

PopupView* PopupManager::Show(const std::shared_ptr<PopupParams>& params) {
  // Must come first: it sets up the active view read below, and its null result returns before
  // params is dereferenced.
  if (Initialize(params) == nullptr) return nullptr;
  // Set before OpenPopup so that the view finds the order in its params.
  params->SetSortingOrder(CurrentOrder());
  PopupView* view = ActivePopupView();
  if (view == nullptr) return nullptr;  // defined, but not a popup
  return view->OpenPopup(params) ? view : nullptr;
}

PopupView* PopupManager::ShowOnRestore(const ViewInfo& entry) {
  if (Initialize(entry.Params) == nullptr) return nullptr;
  entry.Params->SetSortingOrder(CurrentOrder());
  PopupView* view = ActivePopupView();
  if (view == nullptr) return nullptr;
  // The view receives only the restore arguments here; the params reached it through Initialize.
  return view->RestorePopup(entry.RestoreArgs) ? view : nullptr;
}

void PopupManager::Close() {
  Log.Debug("Closing...");
  ContentManagerBase::Close();
  if (PopupView* view = ActivePopupView()) {
    Log.Warning("Closing active view...", "Close");
    view->ClosePopup();
  }
}

void PopupManager::CloseNow() {
  Log.Debug("Closing Now!");
  ContentManagerBase::Close();
  if (PopupView* view = ActivePopupView()) {
    Log.Warning("Closing active view Now!", "Close");
    view->ClosePopupNow();
  }
}

void PopupManager::Close(const std::string& contentType) {
  // With no active view the type is not compared and the plain Close runs, including its base
  // steps. Another active popup is left open with a warning.
  if (!ActiveView || ActiveView->ContentType == contentType) {
    Close();
    return;
  }
  Log.Warning("Popup is NOT active: " + contentType);
}

void PopupManager::CloseNow(const std::string& contentType) {
  // Follows the same rule as Close(contentType).
  if (!ActiveView || ActiveView->ContentType == contentType) {
    CloseNow();
    return;
  }
  Log.Warning("Popup is NOT active: " + contentType);
}

void PopupManager::CloseButtonClicked() {
  PopupView* view = ActivePopupView();
  if (view == nullptr) {
    Log.Error("ActivePopupView is NULL!");
    return;
  }
  view->CloseButtonClicked();
}

void PopupManager::ContentClosed(bool isSuccess) {
  ContentManagerBase::ContentClosed(isSuccess);
  Engine::Ref<PopupManager> self(this);
  // Delayed so that the next popup is not opened from inside the call that is closing this one.
  CoroutineController::DoAfterFixedUpdate([self] {
    if (self) self->StartOpening(false);
  });
}

}  // namespace ZelkoNavigation
