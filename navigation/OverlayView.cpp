/*
 * Runs the opening and closing of an overlay around a single scale tween. Opening activates the
 * content, grows it and shows the close button only when the tween ends. Closing hides the button
 * first and deactivates and reports closed last. The tween callbacks hold a Ref, so nothing is
 * called on a view destroyed in the meantime.
 */
#include "navigation/OverlayView.h"

#include <utility>

#include "engine/math/Vector3.h"
#include "navigation/Nav.h"
#include "navigation/OverlayManager.h"
#include "navigation/ScaleAnimation.h"

namespace ZelkoNavigation {

void OverlayView::OpenOverlay(std::shared_ptr<ZelkoNavigation::OverlayParams> params) {
  KillAnimation();
  // Copied before params is moved away, because AnimationEnabled reads this member both here and
  // in Close.
  OverlayParams = params;
  Open(std::move(params));
  SetCloseButtonVisibility(false);
  // An animated close leaves the view at the hidden scale, so a following open without animation
  // needs this reset to be seen at full size.
  transform().SetLocalScale(Engine::Vector3::One());
  if (!AnimationEnabled()) {
    OnOpened();
    SetCloseButtonVisibility(true);
    return;
  }
  transform().SetLocalScale(
      Engine::Vector3(ScaleAnimation::HiddenScale, ScaleAnimation::HiddenScale, ScaleAnimation::HiddenScale));
  Engine::Ref<OverlayView> self(this);
  _animation = ScaleAnimation::In(transform(), [self] {
    if (!self) return;
    self->OnOpened();
    self->SetCloseButtonVisibility(true);
  });
}

void OverlayView::Open(std::shared_ptr<ZelkoNavigation::OverlayParams> params) {
  ContentBase::Open(std::move(params));
}

void OverlayView::Close() {
  KillAnimation();
  SetCloseButtonVisibility(false);
  if (!AnimationEnabled()) {
    ContentBase::Close();
    OnClosed();
    return;
  }
  Engine::Ref<OverlayView> self(this);
  _animation = ScaleAnimation::Out(transform(), [self] {
    if (!self) return;
    self->ContentBase::Close();
    self->OnClosed();
  });
}

void OverlayView::CloseButtonClicked() {
  if (!CloseButton || !CloseButton->gameObject().ActiveSelf()) return;
  // Goes through the manager so that its base close steps run before the view closes.
  if (OverlayManager* overlays = Nav::Overlay()) overlays->Close();
}

void OverlayView::SetCloseButtonVisibility(bool willBeOpened) {
  Engine::Ref<OverlayView> self(this);
  _closeButton.Set(CloseButton.Get(), CloseButtonObjects, willBeOpened, [self] {
    if (self) self->CloseButtonClicked();
  });
}

void OverlayView::KillAnimation() {
  _animation.Kill(false);
  _animation = Engine::Tween();
}

}  // namespace ZelkoNavigation
