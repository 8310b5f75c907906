/*
 * Holds a popup back until its content is prepared and its loading overlay is gone. OpenPopup
 * normalises the params, opens the overlay and starts two routines: a timer that ends in
 * ClosePopup and the content preparation that ends in ContentReady. ContentReady stops the timer
 * and closes the overlay, and LoadingOverlayClosed then opens the popup. _contentInitialized tells
 * a waiting popup from a prepared one and decides how much ClosePopup has to undo.
 */
#include "navigation/AsyncPopupView.h"

#include <chrono>
#include <utility>

#include "coroutine/CoroutineController.h"
#include "engine/routine/Wait.h"
#include "navigation/Nav.h"
#include "navigation/OverlayManager.h"
#include "navigation/OverlayParams.h"

namespace ZelkoNavigation {

namespace {

using ZelkoCoroutine::CoroutineController;

const std::string kWaitingTimerKey = "AsyncPopupView.WaitingTimer";
const std::string kContentKey = "AsyncPopupView.InitializeContent";

void StopIfRunning(const std::string& key) {
  if (!key.empty() && CoroutineController::IsCoroutineRunning(key)) CoroutineController::StopCoroutine(key);
}

Engine::Routine WaitOneFrame() {
  co_yield Engine::Wait::NextFrame();
}

}  // namespace

bool AsyncPopupView::OpenPopup(std::shared_ptr<ZelkoNavigation::PopupParams> params) {
  _contentInitialized = false;
  _popupOpened = false;
  std::shared_ptr<AsyncPopupParams> asyncParams = std::dynamic_pointer_cast<AsyncPopupParams>(params);
  if (asyncParams) {
    PopupParams = asyncParams;
  } else if (params) {
    PopupParams = std::make_shared<AsyncPopupParams>(*params, -1);
  } else {
    PopupParams = std::make_shared<AsyncPopupParams>(std::string());
  }
  ContentBase::Initialize(PopupParams);

  // Asked before the overlay and the routines are started, so a refusal needs no more than Close.
  if (!CheckRequiredConditions(asyncParams)) {
    Close();
    return false;
  }
  if (PopupParams->ShowLoadingOverlay) {
    if (OverlayManager* overlays = Nav::Overlay()) {
      overlays->Open(
          std::make_shared<OverlayParams>(PopupParams->LoadingOverlayContentType, false, true, false));
    }
  }
  // The latest time point stands for no limit, as the clock never passes it. With 30 the popup
  // gives up 30 seconds from now, noticed up to about 0.1 s late because the timer polls.
  _closeAt = PopupParams->WaitTimeInSeconds == -1
                 ? UtcClock::TimePoint::max()
                 : UtcClock::Now() + std::chrono::seconds(PopupParams->WaitTimeInSeconds);

  Engine::Ref<AsyncPopupView> self(this);
  CoroutineController::StartCoroutine(WaitingTimer(self).Named(kWaitingTimerKey));
  Engine::Routine content = InitializeContent();
  // An override may return a named or an unnamed routine; the key is taken before the routine is
  // moved away, so that ClosePopup can stop it.
  if (content.Name().empty()) content = std::move(content).Named(kContentKey);
  _contentRoutineKey = CoroutineController::GenerateKey(content);
  CoroutineController::StartCoroutine(std::move(content), false, [self](bool isStopped) {
    if (self) self->ContentReady(isStopped);
  });
  return true;
}

Engine::Routine AsyncPopupView::WaitingTimer(Engine::Ref<AsyncPopupView> self) {
  while (self && self->_closeAt >= UtcClock::Now()) co_yield Engine::Wait::Realtime(0.1f);
  if (!self) co_return;
  self->Log.Info("Waiting timer has finished. Closing popup!");
  self->ClosePopup();
}

void AsyncPopupView::ContentReady(bool isStopped) {
  // A stopped preparation must not open the popup; ClosePopup stops the routine and does the
  // closing itself.
  if (isStopped) return;
  StopIfRunning(kWaitingTimerKey);
  _contentInitialized = true;
  OverlayManager* overlays = Nav::Overlay();
  // With no overlay to wait for, the closing step is called directly, using our own type so that
  // it passes the check there.
  if (!PopupParams->ShowLoadingOverlay || overlays == nullptr || !overlays->ActiveView) {
    LoadingOverlayClosed(PopupParams->LoadingOverlayContentType);
    return;
  }
  // An earlier subscription is removed before its token is overwritten. The new one is in place
  // before Close, so a closing reported during that call is not missed.
  UnsubscribeOverlayClosed();
  _overlaySource = overlays;
  Engine::Ref<AsyncPopupView> self(this);
  _overlayClosedToken = overlays->Closed.Add([self](const std::string& contentType) {
    if (self) self->LoadingOverlayClosed(contentType);
  });
  overlays->Close();
}

void AsyncPopupView::LoadingOverlayClosed(const std::string& contentType) {
  // Closed also reports other overlays; those leave the subscription waiting.
  if (contentType != PopupParams->LoadingOverlayContentType) return;
  UnsubscribeOverlayClosed();
  // False here when ClosePopup ran after the content was ready but before the overlay had closed;
  // the popup then stays shut.
  if (!_contentInitialized) return;
  Open(std::static_pointer_cast<ZelkoNavigation::PopupParams>(PopupParams));
  SetCloseButtonVisibility(false);
  OpeningAnimation();
}

void AsyncPopupView::UnsubscribeOverlayClosed() {
  // Uses the remembered manager, the one the token came from, instead of asking Nav again.
  // Clearing both makes a second call do nothing.
  if (OverlayManager* source = _overlaySource.Get(); source && _overlayClosedToken) {
    source->Closed.Remove(_overlayClosedToken);
  }
  _overlaySource.Reset();
  _overlayClosedToken = {};
}

void AsyncPopupView::OnOpened() {
  PopupView::OnOpened();
  _popupOpened = true;
}

void AsyncPopupView::CloseButtonClicked() {
  if (_popupOpened) PopupView::CloseButtonClicked();
}

void AsyncPopupView::ClosePopup() {
  // Still waiting: both routines, the subscription and the overlay are undone. Once the content is
  // ready, Close alone is enough.
  if (!_contentInitialized) {
    StopIfRunning(_contentRoutineKey);
    StopIfRunning(kWaitingTimerKey);
    UnsubscribeOverlayClosed();
    // Only our own loading overlay: an unrelated overlay shown meanwhile stays.
    OverlayManager* overlays = Nav::Overlay();
    if (overlays && PopupParams && PopupParams->ShowLoadingOverlay &&
        overlays->CompareActiveContentType(PopupParams->LoadingOverlayContentType)) {
      overlays->Close();
    }
  }
  Close();
  _contentInitialized = false;
}

bool AsyncPopupView::CheckRequiredConditions(const std::shared_ptr<AsyncPopupParams>&) {
  return true;
}

Engine::Routine AsyncPopupView::InitializeContent() {
  return WaitOneFrame();
}

}  // namespace ZelkoNavigation
