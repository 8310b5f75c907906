/*
 * Keeps the fill amount within 0 to 1: 1.5 becomes 1.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace Engine {

void Image::SetFillAmount(float amount) {
  if (!std::isfinite(amount)) return;
  _fillAmount = Mathf::Clamp01(amount);
}

}  // namespace Engine
