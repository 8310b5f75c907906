#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Connection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene3d/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/player/FloatVariable.h"
#include "game/player/PlayerState.h"

namespace CpiTemplate::Game::Scripts::Player {

// The on-screen aiming indicator: a marker at the press point, a knob that follows the finger up to
// MaxDistance (and, while curving, only turns with it at the distance reached), a line from the marker
// to the knob and the charge as a fill, all in the player's colour. Put it on a rectangle over the
// screen; the knob and the line are expected to be children of the marker.
class PlayerInputIndicator : public Engine::Behaviour {
 public:
  // ---- Scene data.
  void SetBase(Engine::RectTransform* base) { _base = base; }
  void SetMiniIndicator(Engine::RectTransform* knob) { _miniIndicator = knob; }
  void SetLine(Engine::RectTransform* line) { _line = line; }
  void SetFillImage(Engine::Image* fill) { _fillImage = fill; }
  void SetArrows(Engine::GameObject* arrows) { _arrows = arrows; }
  float MaxDistance() const { return _maxDistance; }
  void SetMaxDistance(float distance) { _maxDistance = distance; }
  void SetPunchCharge(std::shared_ptr<Models::FloatVariable> charge) { _punchCharge = std::move(charge); }
  void SetPlayerMaterial(std::shared_ptr<Engine::Material> material) { _playerMat = std::move(material); }

  Models::PlayerState CurrentState() const { return _currentState; }
  float LastDistance() const { return _lastDistance; }

  // Shows or hides the marker (and what hangs under it), tinting the fill and line in the player's
  // colour with their own alpha.
  void Toggle(bool on);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnPointerDown(Engine::Vector2 position);
  void OnStateChanged(Models::PlayerState state);
  void OnDragging(Engine::Vector2 screenPos, Engine::Vector2 delta);
  void UpdateKnob(Engine::Vector2 screenPos, bool locked);
  // The screen point on this indicator's rectangle plane, in world space.
  std::optional<Engine::Vector3> WorldPoint(Engine::Vector2 screenPos) const;
  void SetLineLength(float length);

  Engine::Ref<Engine::RectTransform> _base;
  Engine::Ref<Engine::RectTransform> _miniIndicator;
  Engine::Ref<Engine::RectTransform> _line;
  Engine::Ref<Engine::Image> _fillImage;
  Engine::Ref<Engine::GameObject> _arrows;
  float _maxDistance = 150.0f;
  std::shared_ptr<Models::FloatVariable> _punchCharge;
  std::shared_ptr<Engine::Material> _playerMat;
  Models::PlayerState _currentState = Models::PlayerState::Idle;
  Engine::Vector2 _startScreenPos;
  float _lastDistance = 0.0f;
  Engine::Ref<Engine::RectTransform> _rectTransform;
  Engine::Ref<Engine::Image> _lineImage;
  std::vector<Engine::Connection> _connections;
};

}  // namespace CpiTemplate::Game::Scripts::Player
