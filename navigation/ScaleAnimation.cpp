/*
 * Builds the grow and shrink tweens and returns each to its caller, who keeps the handle so as to
 * kill the tween before its completion callback runs.
 */
#include "navigation/ScaleAnimation.h"

#include <utility>

#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"

namespace ZelkoNavigation {

Engine::Tween ScaleAnimation::In(Engine::Transform& transform, std::function<void()> done) {
  return Engine::Tweens::Scale(transform, 1.0f, 0.3f)
      .SetEase(Engine::Ease::OutBack)
      .OnComplete(std::move(done));
}

Engine::Tween ScaleAnimation::Out(Engine::Transform& transform, std::function<void()> done) {
  return Engine::Tweens::Scale(transform, HiddenScale, 0.2f)
      .SetEase(Engine::Ease::InBack)
      .OnComplete(std::move(done));
}

}  // namespace ZelkoNavigation
