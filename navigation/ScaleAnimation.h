#pragma once

#include <functional>

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace ZelkoNavigation {

// How popups and overlays come and go: in to full size from 0.3 (0.3 s, OutBack), out to 0.3 (0.2 s,
// InBack). The callback runs when the tween completes; it must check that its view still lives.
class ScaleAnimation {
 public:
  static constexpr float HiddenScale = 0.3f;

  static Engine::Tween In(Engine::Transform& transform, std::function<void()> done);
  static Engine::Tween Out(Engine::Transform& transform, std::function<void()> done);
};

}  // namespace ZelkoNavigation
