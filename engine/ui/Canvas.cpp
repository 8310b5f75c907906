/*
 * Sizes a root overlay canvas to the screen and resolves which layer a nested canvas belongs to.
 * Changes of mode, scale factor or screen size end in FitToScreen, which rewrites the whole
 * rectangle from current state, so repeated calls are harmless. The parent chain is walked on each
 * query rather than cached, so reparenting needs no notification here.
 */
#include "engine/ui/Canvas.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/log/Debug.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace Engine {

namespace {

// The search begins at the parent object, so a canvas does not find itself.
Canvas* ParentCanvas(const Canvas& canvas) {
  Transform* parent = canvas.transform().Parent();
  return parent ? parent->gameObject().GetComponentInParent<Canvas>(true) : nullptr;
}

}  // namespace

RectTransform* Canvas::rectTransform() const {
  return dynamic_cast<RectTransform*>(&transform());
}

void Canvas::SetRenderMode(Engine::RenderMode mode) {
  _renderMode = mode;
  FitToScreen();
}

void Canvas::SetScaleFactor(float factor) {
  // FitToScreen divides by this factor, so zero must not get through.
  if (!std::isfinite(factor) || factor <= 0.0f) {
    Debug::LogError("Canvas '" + name() + "': refused the scale factor " + std::to_string(factor));
    return;
  }
  _scaleFactor = factor;
  FitToScreen();
}

bool Canvas::IsRootCanvas() const {
  return ParentCanvas(*this) == nullptr;
}

Canvas& Canvas::RootCanvas() {
  Canvas* root = this;
  while (Canvas* parent = ParentCanvas(*root)) root = parent;
  return *root;
}

// The loop cannot run off the top: a canvas without a parent canvas is a layer root, which ends
// it.
int Canvas::EffectiveSortingOrder() const {
  const Canvas* canvas = this;
  while (!canvas->IsLayerRoot()) canvas = ParentCanvas(*canvas);
  return canvas->_sortingOrder;
}

void Canvas::Awake() {
  if (!rectTransform()) Debug::LogError("Canvas '" + name() + "' needs a RectTransform on its object");
}

void Canvas::OnEnable() {
  // A scaler added before the canvas found nothing to scale then.
  if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->IsActiveAndEnabled())
    _scaleFactor = scaler->ComputeScaleFactor();
  _screenChanged = Screen::Changed.Subscribe([self = Ref<Canvas>(this)] {
    if (self) self->FitToScreen();
  });
  FitToScreen();
}

void Canvas::OnDisable() {
  _screenChanged.Disconnect();
}

void Canvas::FitToScreen() {
  RectTransform* rect = rectTransform();
  // In other modes, or when nested, the rectangle is left as it was last set.
  if (!rect || _renderMode != Engine::RenderMode::ScreenSpaceOverlay || !IsRootCanvas()) return;
  Vector2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
  rect->SetAnchorMin(Vector2::Zero());
  rect->SetAnchorMax(Vector2::Zero());
  rect->SetPivot(Vector2(0.5f, 0.5f));
  // On a 1080 x 1920 screen with factor 0.5 the layout size is 2160 x 3840; the local scale of 0.5
  // brings it back to 1080 x 1920 pixels.
  rect->SetSizeDelta(screen / _scaleFactor);
  rect->SetRotation(Quaternion::Identity());
  rect->SetLocalScale(Vector3(_scaleFactor, _scaleFactor, _scaleFactor));
  // World placement, so that a canvas kept under a plain holder object still covers the screen.
  rect->SetPosition(Vector3(screen.x * 0.5f, screen.y * 0.5f, 0.0f));
}

}  // namespace Engine
