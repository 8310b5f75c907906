/*
 * Derives a scale factor from the settings and the screen and pushes it into the canvas on the
 * same object. Each accepted setting goes through Apply, which does nothing while the scaler is
 * inactive; OnEnable then applies what was stored meanwhile.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/log/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"

namespace Engine {

void CanvasScaler::SetScaleMode(Engine::ScaleMode mode) {
  _mode = mode;
  Apply();
}

void CanvasScaler::SetScaleFactor(float factor) {
  if (!std::isfinite(factor) || factor <= 0.0f) {
    Debug::LogError("CanvasScaler '" + name() + "': refused the scale factor " + std::to_string(factor));
    return;
  }
  _scaleFactor = factor;
  Apply();
}

void CanvasScaler::SetReferenceResolution(Vector2 resolution) {
  // Both components become divisors in ComputeScaleFactor.
  if (!std::isfinite(resolution.x) || !std::isfinite(resolution.y) || resolution.x <= 0.0f ||
      resolution.y <= 0.0f) {
    Debug::LogError("CanvasScaler '" + name() + "': refused a reference resolution without area");
    return;
  }
  _referenceResolution = resolution;
  Apply();
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
  if (!std::isfinite(match)) return;
  _match = Mathf::Clamp01(match);
  Apply();
}

void CanvasScaler::SetScreenMatchMode(Engine::ScreenMatchMode mode) {
  _screenMatchMode = mode;
  Apply();
}

float CanvasScaler::ComputeScaleFactor() const {
  if (_mode == Engine::ScaleMode::ConstantPixelSize) return _scaleFactor;
  if (_screenMatchMode == Engine::ScreenMatchMode::Expand) {
    // For a 2160 x 960 screen and a 1080 x 1920 reference the ratios are 2 and 0.5; the result is
    // 0.5.
    return std::min(static_cast<float>(Screen::Width()) / _referenceResolution.x,
                    static_cast<float>(Screen::Height()) / _referenceResolution.y);
  }
  // With the same ratios, 2 and 0.5, the logs are 1 and -1; a match of 0.5 gives 0 and so a factor
  // of 1, where a linear blend would give 1.25.
  float logWidth = std::log2(static_cast<float>(Screen::Width()) / _referenceResolution.x);
  float logHeight = std::log2(static_cast<float>(Screen::Height()) / _referenceResolution.y);
  return std::exp2(Mathf::Lerp(logWidth, logHeight, _match));
}

void CanvasScaler::OnEnable() {
  // The canvas follows this event too. SetScaleFactor refits it, so the final rectangle is the
  // same whichever subscriber runs first.
  _screenChanged = Screen::Changed.Subscribe([self = Ref<CanvasScaler>(this)] {
    if (self) self->Apply();
  });
  Apply();
}

void CanvasScaler::OnDisable() {
  _screenChanged.Disconnect();
  if (Canvas* canvas = GetComponent<Canvas>()) canvas->SetScaleFactor(1.0f);
}

void CanvasScaler::Apply() {
  if (!IsActiveAndEnabled()) return;
  Canvas* canvas = GetComponent<Canvas>();
  if (!canvas) return;
  canvas->SetScaleFactor(ComputeScaleFactor());
}

}  // namespace Engine
