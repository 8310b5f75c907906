/*
 * Turns press, drag and player-state events into the position, rotation, length and fill of a few
 * UI elements. A press only stores its screen point; the marker is placed there once the state
 * becomes ChargingUp, so the press has to arrive before that change. Drags then move the knob
 * according to the last state received, and Idle, ThrowingPunch or Dead hides the marker and
 * returns the knob and line to rest. Screen points are projected onto this object's own rectangle,
 * so the distances compared here are in world units.
 */
#include "game/punch/PlayerInputIndicator.h"

#include "engine/math/Quaternion.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/input/InputController.h"
#include "game/punch/PlayerController.h"

namespace CpiTemplate::Game::Scripts::Player {

using Engine::Vector2;
using Engine::Vector3;
using Models::PlayerState;

namespace {

void Tint(Engine::Image* image, Engine::Color color) {
  if (!image) return;
  // The image keeps its own alpha: an opaque red applied to an image with alpha 0.4 gives red at
  // 0.4.
  color.a = image->Color().a;
  image->SetColor(color);
}

}  // namespace

void PlayerInputIndicator::Start() {
  // Null when this object has a plain Transform; WorldPoint then yields nothing and drags move
  // nothing.
  _rectTransform = dynamic_cast<Engine::RectTransform*>(&transform());
  // Looked up before Toggle, which tints it.
  if (Engine::RectTransform* line = _line.Get()) _lineImage = line->GetComponent<Engine::Image>();
  Toggle(false);
}

void PlayerInputIndicator::OnEnable() {
  Engine::Ref<PlayerInputIndicator> self(this);
  _connections.push_back(PlayerController::StateChanged.Subscribe([self](PlayerState state) {
    if (self) self->OnStateChanged(state);
  }));
  _connections.push_back(InputController::Dragging.Subscribe([self](Vector2 screenPos, Vector2 delta) {
    if (self) self->OnDragging(screenPos, delta);
  }));
  _connections.push_back(InputController::PointerDown.Subscribe([self](Vector2 position) {
    if (self) self->OnPointerDown(position);
  }));
}

void PlayerInputIndicator::OnDisable() {
  // OnEnable subscribes afresh, so connections left here would make handlers run twice after a
  // re-enable.
  _connections.clear();
}

void PlayerInputIndicator::Toggle(bool on) {
  if (Engine::RectTransform* base = _base.Get()) base->gameObject().SetActive(on);
  if (!_playerMat) return;
  const Engine::Color color = _playerMat->Color();
  Tint(_fillImage.Get(), color);
  Tint(_lineImage.Get(), color);
}

void PlayerInputIndicator::OnPointerDown(Vector2 position) {
  _startScreenPos = position;
}

std::optional<Vector3> PlayerInputIndicator::WorldPoint(Vector2 screenPos) const {
  const Engine::RectTransform* rect = _rectTransform.Get();
  if (!rect) return std::nullopt;
  const Engine::Canvas* canvas = rect->GetComponentInParent<Engine::Canvas>();
  return Engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(
      *rect, screenPos, canvas ? canvas->EventRay() : Engine::ScreenRay{});
}

void PlayerInputIndicator::SetLineLength(float length) {
  if (Engine::RectTransform* line = _line.Get()) line->SetSizeDelta(Vector2(line->SizeDelta().x, length));
}

void PlayerInputIndicator::OnStateChanged(PlayerState state) {
  _currentState = state;
  Engine::RectTransform* base = _base.Get();
  switch (state) {
    case PlayerState::ChargingUp:
      Toggle(true);
      if (base) {
        // If the press point can't be projected, the marker is shown where it last stood.
        if (std::optional<Vector3> point = WorldPoint(_startScreenPos)) base->SetPosition(*point);
      }
      break;
    case PlayerState::SelectingCurve:
      if (Engine::GameObject* arrows = _arrows.Get()) arrows->SetActive(true);
      break;
    case PlayerState::Idle:
    case PlayerState::ThrowingPunch:
    case PlayerState::Dead:
      if (Engine::GameObject* arrows = _arrows.Get()) arrows->SetActive(false);
      Toggle(false);
      if (Engine::RectTransform* knob = _miniIndicator.Get(); knob && base)
        knob->SetPosition(base->Position());
      SetLineLength(0.0f);
      break;
  }
}

void PlayerInputIndicator::OnDragging(Vector2 screenPos, Vector2 /*delta*/) {
  if (_currentState == PlayerState::ChargingUp) {
    UpdateKnob(screenPos, false);
  } else if (_currentState == PlayerState::SelectingCurve) {
    UpdateKnob(screenPos, true);
  }
}

void PlayerInputIndicator::UpdateKnob(Vector2 screenPos, bool locked) {
  Engine::RectTransform* base = _base.Get();
  Engine::RectTransform* knob = _miniIndicator.Get();
  const std::optional<Vector3> world = WorldPoint(screenPos);
  if (!base || !knob || !world) return;

  const Vector3 b = base->Position();
  const float d = Vector3::Distance(b, *world);
  Vector3 target;
  if (!locked && d <= _maxDistance) {
    _lastDistance = d;
    target = *world;
  } else {
    // With a maximum of 150, a free drag to 200 puts the knob at 150 and remembers 150. Once
    // locked, a remembered 90 holds whether the finger is 30 or 300 away; only the direction
    // changes.
    const float r = locked ? _lastDistance : _maxDistance;
    target = b + (*world - b).Normalized() * r;
    if (!locked) _lastDistance = r;
  }

  knob->SetPosition(target);
  // Read after the move, because the line is sized in the knob's parent space, not in world units:
  // a local (30, 40) gives a length of 50.
  const Vector3 local = knob->LocalPosition();
  SetLineLength(Vector2(local.x, local.y).Magnitude());
  if (Engine::Image* fill = _fillImage.Get())
    fill->SetFillAmount(_punchCharge ? _punchCharge->Value() : 0.0f);

  // A finger exactly on the marker points nowhere: the line and the knob keep their heading.
  const Vector3 up = (target - b).Normalized();
  if (up.SqrMagnitude() == 0.0f) return;
  // Turned within the indicator's plane, about its forward axis.
  const Engine::Quaternion plane =
      _rectTransform ? _rectTransform->Rotation() : Engine::Quaternion::Identity();
  const Vector3 forward = plane * Vector3::Forward();
  const float angle = Vector3::SignedAngle(plane * Vector3::Up(), up, forward);
  // The axis is in world space, so the turn is multiplied on the left of the plane's rotation.
  // Dragging along the plane's up gives angle 0 and leaves just that rotation.
  const Engine::Quaternion turn = Engine::Quaternion::AngleAxis(angle, forward) * plane;
  if (Engine::RectTransform* line = _line.Get()) line->SetRotation(turn);
  knob->SetRotation(turn);
}

}  // namespace CpiTemplate::Game::Scripts::Player
