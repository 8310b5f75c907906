/*
 * Multiplies a transform's scale by an aspect-ratio factor on enable and puts the old scale back
 * on disable. OnEnable remembers both the transform and its scale, so OnDisable restores the same
 * object even if the content setting changed in between.
 */
#include "game/ui/UIScaleUtility.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Screen.h"

namespace CpiTemplate::Game::Scripts::Utility {

float UIScaleUtility::ScaleFactor(float screenWidth, float screenHeight, Engine::Vector2 referenceResolution,
                                  float clampScale) {
  // The negated form also catches NaN, which fails every comparison.
  if (!(screenWidth > 0.0f && screenHeight > 0.0f && referenceResolution.x > 0.0f &&
        referenceResolution.y > 0.0f))
    return 1.0f;
  // With the default reference 1125 x 2436 (about 0.462), a 1080 x 1920 screen gives about 1.22,
  // while 1920 x 1080 gives about 3.85 and is cut to the default clamp of 1.7.
  const float ratio = (screenWidth / screenHeight) / (referenceResolution.x / referenceResolution.y);
  // A clamp set below the minimum would make std::clamp's bounds cross.
  return std::clamp(ratio, MinimumScale, std::max(MinimumScale, clampScale));
}

Engine::Transform* UIScaleUtility::Target() const {
  if (!_scaleContent) return &transform();
  if (Engine::Transform* content = _content.Get()) return content;
  return transform().GetChild(0);
}

void UIScaleUtility::OnEnable() {
  Engine::Transform* target = Target();
  _scaled = target;
  if (target == nullptr) return;
  _initScale = target->LocalScale();
  const float factor =
      ScaleFactor(static_cast<float>(Engine::Screen::Width()), static_cast<float>(Engine::Screen::Height()),
                  _referenceResolution, _clampScale);
  target->SetLocalScale(_initScale * factor);
}

void UIScaleUtility::OnDisable() {
  if (Engine::Transform* target = _scaled.Get()) target->SetLocalScale(_initScale);
  _scaled.Reset();
}

}  // namespace CpiTemplate::Game::Scripts::Utility
