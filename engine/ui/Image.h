#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace Engine {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// A sprite drawn over the rectangle, tinted by Color(). Sprites are named (the renderer resolves the
// name); an empty name draws a plain coloured rectangle. A Filled image shows FillAmount() of itself,
// growing from FillOrigin(): for Horizontal 0 = left, 1 = right; for Vertical 0 = bottom, 1 = top; for
// the radial methods 0..3 = bottom, left, top, right (Radial90: the corner bottom-left, top-left,
// top-right, bottom-right), turning clockwise or not.
class Image : public Graphic {
 public:
  const std::string& Sprite() const { return _sprite; }
  void SetSprite(std::string sprite) { _sprite = std::move(sprite); }
  ImageType Type() const { return _type; }
  void SetType(ImageType type) { _type = type; }
  Engine::FillMethod FillMethod() const { return _fillMethod; }
  void SetFillMethod(Engine::FillMethod method) { _fillMethod = method; }
  int FillOrigin() const { return _fillOrigin; }
  void SetFillOrigin(int origin) { _fillOrigin = origin; }
  bool FillClockwise() const { return _fillClockwise; }
  void SetFillClockwise(bool clockwise) { _fillClockwise = clockwise; }
  // Clamped to [0, 1]; a non-finite amount is ignored.
  float FillAmount() const { return _fillAmount; }
  void SetFillAmount(float amount);
  // Draw the sprite at its own aspect ratio, fitted inside the rectangle.
  bool PreserveAspect() const { return _preserveAspect; }
  void SetPreserveAspect(bool value) { _preserveAspect = value; }

 private:
  std::string _sprite;
  ImageType _type = ImageType::Simple;
  Engine::FillMethod _fillMethod = Engine::FillMethod::Radial360;
  int _fillOrigin = 0;
  bool _fillClockwise = true;
  float _fillAmount = 1.0f;
  bool _preserveAspect = false;
};

}  // namespace Engine
