#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace CpiTemplate::Game::Scripts::Utility {

// Scales interface content by how much wider the screen is than the design resolution: the aspect
// ratio (width / height) over the reference one, clamped to [0.5, ClampScale]. Applied on activation
// to this object, or to a content object; deactivation restores the scale found at activation.
class UIScaleUtility : public Engine::Behaviour {
 public:
  static constexpr float MinimumScale = 0.5f;

  // The factor for a screen. A reference or screen without area gives 1.
  static float ScaleFactor(float screenWidth, float screenHeight, Engine::Vector2 referenceResolution,
                           float clampScale);

  Engine::Vector2 ReferenceResolution() const { return _referenceResolution; }
  void SetReferenceResolution(Engine::Vector2 resolution) { _referenceResolution = resolution; }
  float ClampScale() const { return _clampScale; }
  void SetClampScale(float clampScale) { _clampScale = clampScale; }
  bool ScaleContent() const { return _scaleContent; }
  void SetScaleContent(bool scaleContent) { _scaleContent = scaleContent; }
  // The content object; the first child when unset.
  Engine::Transform* Content() const { return _content.Get(); }
  void SetContent(Engine::Transform* content) { _content = content; }
  Engine::Vector3 InitScale() const { return _initScale; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Engine::Transform* Target() const;

  Engine::Vector2 _referenceResolution{1125.0f, 2436.0f};
  float _clampScale = 1.7f;
  bool _scaleContent = false;
  Engine::Ref<Engine::Transform> _content;
  Engine::Vector3 _initScale = Engine::Vector3::One();
  // The transform scaled at activation, restored at deactivation.
  Engine::Ref<Engine::Transform> _scaled;
};

}  // namespace CpiTemplate::Game::Scripts::Utility
