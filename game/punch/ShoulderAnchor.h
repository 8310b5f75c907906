#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace CpiTemplate::Game::Scripts::Player {

// Keeps the arm's start on the figure's shoulder: the arm lives beside the animated model (so the
// clips never turn the punch's direction), and this moves it to wherever the clips carried the
// shoulder, once they have run this frame.
class ShoulderAnchor : public Engine::Behaviour {
 public:
  void SetShoulder(Engine::Transform* shoulder) { _shoulder = shoulder; }
  Engine::Transform* Shoulder() const { return _shoulder.Get(); }
  // Puts the arm on the shoulder now.
  void Follow();

 protected:
  void Start() override { Follow(); }
  void LateUpdate() override { Follow(); }

 private:
  Engine::Ref<Engine::Transform> _shoulder;
};

}  // namespace CpiTemplate::Game::Scripts::Player
