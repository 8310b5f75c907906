/*
 * Runs a popup's life as two scale tweens around the content's activation. Opening or restoring
 * activates the content, hides the close button and grows the view; the tween's completion reports
 * opened and shows the button. Closing hides the button and shrinks the view, and the content is
 * deactivated and reported closed when that tween completes. Both directions share one tween
 * handle, killed before the next tween starts.
 */
#include "navigation/PopupView.h"

#include <utility>

#include "navigation/Nav.h"
#include "navigation/PopupManager.h"
#include "navigation/ScaleAnimation.h"

namespace ZelkoNavigation {

bool PopupView::OpenPopup(std::shared_ptr<PopupParams> params) {
  Open(std::move(params));
  SetCloseButtonVisibility(false);
  OpeningAnimation();
  return true;
}

bool PopupView::RestorePopup(const std::any& info) {
  Restore(info);
  SetCloseButtonVisibility(false);
  OpeningAnimation();
  return true;
}

void PopupView::Restore(const std::any&) {
  InternalActivateContent();
}

void PopupView::Open(std::shared_ptr<PopupParams> params) {
  ContentBase::Open(std::move(params));
}

void PopupView::Close() {
  SetCloseButtonVisibility(false);
  ClosingAnimation();
}

void PopupView::ClosePopup() {
  Close();
}

void PopupView::ClosePopupNow() {
  // Killed first, so a closing tween still running can't report closed a second time.
  KillAnimation();
  SetCloseButtonVisibility(false);
  ContentBase::Close();
  OnClosed();
}

void PopupView::CloseButtonClicked() {
  if (!CloseButton || !CloseButton->gameObject().ActiveSelf()) return;
  // The manager does the closing, so a click changes nothing when there is no manager.
  if (PopupManager* popups = Nav::Popup()) popups->Close();
}

void PopupView::OpeningAnimation() {
  KillAnimation();
  if (!_everShown) {
    _everShown = true;
    constexpr float hidden = ScaleAnimation::HiddenScale;
    transform().SetLocalScale(Engine::Vector3(hidden, hidden, hidden));
  }
  Engine::Ref<PopupView> self(this);
  _animation = ScaleAnimation::In(transform(), [self] {
    // The view may be gone by the time the tween completes.
    if (!self) return;
    self->OnOpened();
    self->SetCloseButtonVisibility(true);
  });
}

void PopupView::ClosingAnimation() {
  KillAnimation();
  Engine::Ref<PopupView> self(this);
  _animation = ScaleAnimation::Out(transform(), [self] {
    if (!self) return;
    self->ContentBase::Close();
    self->OnClosed();
  });
}

void PopupView::KillAnimation() {
  _animation.Kill(false);
  _animation = Engine::Tween();
}

void PopupView::SetCloseButtonVisibility(bool willBeOpened) {
  Engine::Ref<PopupView> self(this);
  _closeButton.Set(CloseButton.Get(), CloseButtonObjects, willBeOpened, [self] {
    if (self) self->CloseButtonClicked();
  });
}

}  // namespace ZelkoNavigation
