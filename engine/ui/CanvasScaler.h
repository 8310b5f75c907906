#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Connection.h"
#include "engine/math/Vector2.h"

namespace Engine {

class Canvas;

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
// How ScaleWithScreenSize meets a screen of another shape: blend width and height by the match, or
// expand the canvas so the whole reference screen fits inside it (the smaller of the two factors).
enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

// Sets the scale factor of the canvas on its object, so that layouts authored in reference units
// fit any screen. ScaleWithScreenSize blends logarithmically between matching the width (0) and the
// height (1): factor = 2^lerp(log2(w / refW), log2(h / refH), match). Re-applied when enabled, when a
// setting changes and on Screen::Changed; disabling returns the canvas to a factor of 1.
class CanvasScaler : public Behaviour {
 public:
  Engine::ScaleMode ScaleMode() const { return _mode; }
  void SetScaleMode(Engine::ScaleMode mode);
  float ScaleFactor() const { return _scaleFactor; }
  // Non-finite or non-positive values are refused with an error.
  void SetScaleFactor(float factor);
  Vector2 ReferenceResolution() const { return _referenceResolution; }
  void SetReferenceResolution(Vector2 resolution);
  float MatchWidthOrHeight() const { return _match; }
  void SetMatchWidthOrHeight(float match);
  Engine::ScreenMatchMode ScreenMatchMode() const { return _screenMatchMode; }
  void SetScreenMatchMode(Engine::ScreenMatchMode mode);

  // The factor the current screen gives.
  float ComputeScaleFactor() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Apply();

  Engine::ScaleMode _mode = Engine::ScaleMode::ConstantPixelSize;
  float _scaleFactor = 1.0f;
  Vector2 _referenceResolution{1080.0f, 1920.0f};
  float _match = 0.0f;
  Engine::ScreenMatchMode _screenMatchMode = Engine::ScreenMatchMode::MatchWidthOrHeight;
  Connection _screenChanged;
};

}  // namespace Engine
