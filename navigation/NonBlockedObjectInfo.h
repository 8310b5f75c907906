#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace ZelkoNavigation {

// A scene object that stays above the dimming while one of the given popups or overlays shows.
class NonBlockedObjectInfo {
 public:
  Engine::Ref<Engine::Transform> Object;
  // Recorded when the dimmer is created.
  Engine::Ref<Engine::Transform> OriginalParent;
  std::vector<std::string> ContentTypes;

  bool Lists(const std::string& contentType) const {
    return std::find(ContentTypes.begin(), ContentTypes.end(), contentType) != ContentTypes.end();
  }
};

}  // namespace ZelkoNavigation
