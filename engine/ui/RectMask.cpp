/*
 * Finds the mask's rectangle by casting its transform, null for a plain Transform.
 */
#include "engine/ui/RectMask.h"

#include "engine/ui/RectTransform.h"

namespace Engine {

RectTransform* RectMask::rectTransform() const {
  return dynamic_cast<RectTransform*>(&transform());
}

}  // namespace Engine
