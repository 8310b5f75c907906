#pragma once

#include "engine/camera/Camera.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Connection.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/resources/ResourceStore.h"

namespace CpiTemplate::Game::Scripts::Enemies {

class EnemyBehaviour;
class EnemyIndicatorBehaviour;

// On a screen-space canvas of the level: gives every enemy that finishes climbing outside the main
// camera's view a marker (a copy of the indicator template, as a child of this object).
class EnemyIndicatorController : public Engine::Behaviour {
 public:
  // An enemy counts as visible when its viewport point lies in (0.1, 1] on both axes.
  static constexpr float VisibleMin = 0.1f;
  static constexpr float VisibleMax = 1.0f;

  // Scene data: builds one marker (its root carries an EnemyIndicatorBehaviour) under the parent.
  void SetIndicator(Engine::ResourceStore::TemplateBuilder indicator) { _indicator = std::move(indicator); }
  Engine::Camera* GetCamera() const { return _camera.Get(); }

  static bool IsVisible(Engine::Vector3 viewport);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnEnemyClimbed(EnemyBehaviour* enemy);

  Engine::ResourceStore::TemplateBuilder _indicator;
  Engine::Ref<Engine::Camera> _camera;
  Engine::Connection _climbed;
};

}  // namespace CpiTemplate::Game::Scripts::Enemies
