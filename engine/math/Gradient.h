#pragma once

#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/GradientAlphaKey.h"
#include "engine/math/GradientColorKey.h"

namespace Engine {

enum class GradientMode {
  Blend,  // linear blend between neighbouring keys
  Fixed,  // steps: the first key whose time is greater than t (the last key from the last time on)
};

// Colour and alpha keyed along [0, 1]. The default is opaque white all along.
class Gradient {
 public:
  static constexpr int kMaxKeys = 8;

  Gradient();

  // Keys are sorted by time (stable for equal times). At most kMaxKeys of each are kept, the first ones
  // given; empty lists fall back to opaque white.
  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  const std::vector<GradientColorKey>& ColorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& AlphaKeys() const { return alphaKeys_; }
  void SetColorKeys(std::vector<GradientColorKey> keys) { SetKeys(std::move(keys), alphaKeys_); }
  void SetAlphaKeys(std::vector<GradientAlphaKey> keys) { SetKeys(colorKeys_, std::move(keys)); }

  GradientMode Mode() const { return mode_; }
  void SetMode(GradientMode mode) { mode_ = mode; }

  // t is clamped to [0, 1]; before the first key the first key holds, after the last the last.
  Color Evaluate(float t) const;

 private:
  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
  GradientMode mode_ = GradientMode::Blend;
};

}  // namespace Engine
