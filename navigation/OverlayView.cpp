#include "navigation/OverlayView.h"

#include <utility>

#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "navigation/Nav.h"
#include "navigation/OverlayManager.h"

namespace ZelkoNavigation {

void OverlayView::OpenOverlay(std::shared_ptr<ZelkoNavigation::OverlayParams> params) {
  KillAnimation();
  OverlayParams = params;
  Open(std::move(params));
  SetCloseButtonVisibility(false);
  transform().SetLocalScale(Engine::Vector3::One());
  if (!AnimationEnabled()) {
    OnOpened();
    SetCloseButtonVisibility(true);
    return;
  }
  transform().SetLocalScale(Engine::Vector3(0.3f, 0.3f, 0.3f));
  Engine::Ref<OverlayView> self(this);
  _animation =
      Engine::Tweens::Scale(transform(), 1.0f, 0.3f).SetEase(Engine::Ease::OutBack).OnComplete([self] {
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
  _animation =
      Engine::Tweens::Scale(transform(), 0.3f, 0.2f).SetEase(Engine::Ease::InBack).OnComplete([self] {
        if (!self) return;
        self->ContentBase::Close();
        self->OnClosed();
      });
}

void OverlayView::CloseButtonClicked() {
  if (!CloseButton || !CloseButton->gameObject().ActiveSelf()) return;
  if (OverlayManager* overlays = Nav::Overlay()) overlays->Close();
}

void OverlayView::SetCloseButtonVisibility(bool willBeOpened) {
  Engine::Button* button = CloseButton.Get();
  if (button == nullptr) return;
  for (const Engine::Ref<Engine::GameObject>& object : CloseButtonObjects) {
    if (object) object->SetActive(willBeOpened);
  }
  button->gameObject().SetActive(willBeOpened);
  if (_closeButtonListener) {
    button->onClick.Remove(_closeButtonListener);
    _closeButtonListener = {};
  }
  if (willBeOpened) {
    Engine::Ref<OverlayView> self(this);
    _closeButtonListener = button->onClick.Add([self] {
      if (self) self->CloseButtonClicked();
    });
  }
}

void OverlayView::KillAnimation() {
  _animation.Kill(false);
  _animation = Engine::Tween();
}

}  // namespace ZelkoNavigation
