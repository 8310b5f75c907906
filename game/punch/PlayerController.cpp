/*
 * Turns drags into a punch through a small state machine: the first drag starts a charge, further
 * drags turn the player, and once the charge is full they bend the arm sideways. Lifting the
 * finger throws as soon as the charge is sufficient, and the punch tween runs the fist out and
 * back before the state returns to Idle. The three spline points are the shared state: charging
 * and bending write them, the trajectory line and the fist read them. Death or the end of the
 * level leads to Dead, where input is ignored.
 */
#include "game/punch/PlayerController.h"

#include <algorithm>

#include "coroutine/CoroutineController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/StaticFacades.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/routine/Wait.h"
#include "engine/spline/SplineFollower.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "game/input/InputController.h"
#include "game/levels/LevelBehaviour.h"
#include "game/player/PlayerAnimationController.h"
#include "game/player/PlayerHealth.h"
#include "game/profile/PlayerData.h"
#include "game/punch/PunchBehaviour.h"
#include "game/sound/GameSound.h"
#include "game/tutorials/TutorialController.h"

namespace CpiTemplate::Game::Scripts::Player {

using Engine::Vector2;
using Engine::Vector3;
using Models::CurveMode;
using Models::PlayerData;
using Models::PlayerState;
using ZelkoCoroutine::CoroutineController;

// Computed from the saved level on each call, so an upgrade counts from the next use. At level 4
// it gives 2 + 0.25 * 4 = 3.
float PlayerController::MaxLength() {
  return 2.0f + 0.25f * static_cast<float>(PlayerData::CurrentLengthLevel());
}
// The furthest the bent point may lie to either side, in the arm's own space.
float PlayerController::MaxCurve() {
  return 2.0f + 0.25f * static_cast<float>(PlayerData::CurrentLengthLevel());
}
float PlayerController::CurveSpeed() {
  return 1.0f + 0.25f * static_cast<float>(PlayerData::CurrentLengthLevel());
}
// At level 3 it gives 0.09. The tube keeps the radius it was last given, so an upgrade has to be
// followed by UpdateArmRadius.
float PlayerController::ArmRadius() {
  return 0.06f + 0.01f * static_cast<float>(PlayerData::CurrentScaleLevel());
}

// The indices are not checked here; PointPosition and SetPointPosition do that on each access.
// BeginCharge chooses the bent segment again for each punch.
void PlayerController::SetArm(Engine::SplineComputer* spline, size_t middleIndex, size_t tipIndex) {
  _spline = spline;
  _middle = middleIndex;
  _tip = tipIndex;
  _segment = tipIndex;
}

void PlayerController::SetPunch(PunchBehaviour* punch) {
  _punch = punch;
}

// A lost spline or an index out of range reads as zero, and the matching setter then does nothing,
// so callers need no checks of their own.
Vector3 PlayerController::PointPosition(size_t index) const {
  const Engine::SplineComputer* spline = _spline.Get();
  return spline && index < spline->PointCount() ? spline->PointPosition(index) : Vector3::Zero();
}

void PlayerController::SetPointPosition(size_t index, Vector3 position) {
  Engine::SplineComputer* spline = _spline.Get();
  if (spline && index < spline->PointCount()) spline->SetPointPosition(index, position);
}

float PlayerController::Charge() const {
  return _punchChargeValue ? _punchChargeValue->Value() : 0.0f;
}

// Both states before the throw count as aiming. The release, the throw and the trajectory loop all
// depend on this test.
bool PlayerController::IsAiming() const {
  return _currentState == PlayerState::ChargingUp || _currentState == PlayerState::SelectingCurve;
}

bool PlayerController::ReleasePending() const {
  return CoroutineController::IsCoroutineRunning(_releaseKey);
}

// A clip end of 0 leaves nothing of the tube to draw, so the arm is hidden until a punch flies.
void PlayerController::Start() {
  _health = GetComponent<PlayerHealth>();
  if (Engine::TubeGenerator* extrusion = _shapeExtrusion.Get()) extrusion->SetClipTo(0.0f);
  ChangeState(PlayerState::Idle);
  if (PunchBehaviour* punch = _punch.Get()) punch->Toggle(false);
  UpdateArmRadius();
}

// The callbacks hold a Ref and test it, so a call that arrives after the player is gone does
// nothing. OnDisable drops the connections; without that, enabling again would handle each drag
// twice.
void PlayerController::OnEnable() {
  _animationController = GetComponent<PlayerAnimationController>();
  Engine::Ref<PlayerController> self(this);
  _connections.push_back(InputController::Dragging.Subscribe([self](Vector2 screenPos, Vector2 delta) {
    if (self) self->OnDragging(screenPos, delta);
  }));
  _connections.push_back(InputController::PointerUp.Subscribe([self] {
    if (self) self->OnPointerUp();
  }));
  _connections.push_back(PlayerHealth::PlayerDied.Subscribe([self] {
    if (self) self->OnPlayerDead();
  }));
  // Won or lost makes no difference here: the end of the level stops the player in the same way as
  // death.
  _connections.push_back(Levels::LevelBehaviour::Completed.Subscribe([self](bool) {
    if (self) self->OnPlayerDead();
  }));
  _connections.push_back(PlayerData::ScaleLevelUpgraded.Subscribe([self] {
    if (self) self->UpdateArmRadius();
  }));
  // The animation's messages need no action here.
  if (PlayerAnimationController* animation = _animationController.Get())
    _connections.push_back(animation->MessageReceived.Subscribe([](const std::string&) {}));
}

void PlayerController::OnDisable() {
  _connections.clear();
  CancelReleaseWaiter();
}

void PlayerController::OnDestroy() {
  CancelReleaseWaiter();
}

// Listeners hear real changes only, and the new state is already stored when they are called.
void PlayerController::ChangeState(PlayerState state) {
  if (state == _currentState) return;
  _currentState = state;
  StateChanged.Raise(state);
}

void PlayerController::UpdateArmRadius() {
  if (Engine::TubeGenerator* extrusion = _shapeExtrusion.Get()) extrusion->SetRadius(ArmRadius());
}

// The state decides what a drag means. During a flight and after death it is ignored, so a new
// charge has to wait until the fist is back.
void PlayerController::OnDragging(Vector2 screenPos, Vector2 delta) {
  switch (_currentState) {
    case PlayerState::Idle:
      BeginCharge(screenPos);
      break;
    case PlayerState::ChargingUp:
      Aim(screenPos);
      break;
    case PlayerState::SelectingCurve:
      Bend(delta);
      break;
    case PlayerState::ThrowingPunch:
    case PlayerState::Dead:
      break;
  }
}

void PlayerController::BeginCharge(Vector2 screenPos) {
  PlayerAnimationController* animation = _animationController.Get();
  if (animation) {
    if (!_curveTutDone) animation->ResetUpdateTriggers();
    animation->ResetModelPosition();
  }
  // The screen's y is stored as z, because Aim reads the drag on the ground plane.
  _dragStartPosition = Vector3(screenPos.x, 0.0f, screenPos.y);
  if (animation) animation->PlayPunch();
  _segment = _curveMode == CurveMode::FromEnd ? _tip : _middle;
  // Clears the reach and bend left by the last punch before the new charge grows.
  SetPointPosition(_tip, Vector3::Zero());
  SetPointPosition(_middle, Vector3::Zero());
  if (Engine::TubeGenerator* extrusion = _shapeExtrusion.Get()) extrusion->SetClipTo(0.0f);

  // The state must change before the trajectory routine starts, since its loop ends at once when
  // the player is not aiming.
  ChangeState(PlayerState::ChargingUp);
  if (Engine::LineRenderer* line = _lineRenderer.Get()) line->SetEnabled(true);
  if (_trajectoryRoutine.IsRunning()) StopCoroutine(_trajectoryRoutine);
  _trajectoryRoutine = StartCoroutine(TrajectoryRoutine());
  if (PunchBehaviour* punch = _punch.Get()) punch->ToggleChargeParticle(true);

  Engine::Ref<PlayerController> self(this);
  _chargeUpTween.Kill();
  _chargeUpTween = Engine::Tweens::Value<float>(0.0f, MaxLength(), ChargeDuration,
                                                [self](float reach) {
                                                  if (self) self->OnCharge(reach);
                                                })
                       .SetTarget(*this)
                       .OnComplete([self] {
                         // Checks the state again, so that the end of the tween cannot pull a
                         // player who has left the charge back into aiming.
                         if (self && self->_currentState == PlayerState::ChargingUp)
                           self->ChangeState(PlayerState::SelectingCurve);
                       });
}

// With a MaxLength of 2, a reach of 1.5 gives a charge of 0.75 and puts the tip at z 1.5. The
// middle lies at 0.75 in FromMid, otherwise one unit behind the tip at 0.5. For a reach below 1 it
// is held at 0 so it does not fall behind the shoulder.
void PlayerController::OnCharge(float reach) {
  if (_punchChargeValue) _punchChargeValue->SetValue(reach / MaxLength());
  SetPointPosition(_tip, Vector3(0.0f, 0.0f, reach));
  const float middle = _curveMode == CurveMode::FromMid ? reach * 0.5f : std::max(reach - 1.0f, 0.0f);
  SetPointPosition(_middle, Vector3(0.0f, 0.0f, middle));
}

// Works like a slingshot: pulling the finger 100 pixels down gives (0, 0, 1), so the player turns
// towards +z. The turn is eased by frame time and so takes several drags to finish.
void PlayerController::Aim(Vector2 screenPos) {
  // The drag reversed, read on the ground: screen right is world +x, screen up world +z.
  const Vector3 direction =
      Vector3(_dragStartPosition.x - screenPos.x, 0.0f, _dragStartPosition.z - screenPos.y).Normalized();
  // A finger back exactly at the press point aims nowhere: the player keeps facing where it faced.
  if (direction.SqrMagnitude() == 0.0f) return;
  const Engine::Quaternion look = Engine::Quaternion::LookRotation(direction);
  transform().SetRotation(
      Engine::Quaternion::Slerp(transform().Rotation(), look, Engine::Time::DeltaTime() * AimTurnRate));
}

void PlayerController::Bend(Vector2 delta) {
  if (!_curveTutDone) {
    _curveTutDone = true;
    using Tutorials::TutorialController;
    if (Engine::FindObjectOfType<TutorialController>()) {
      if (TutorialController* tutorials = TutorialController::Instance())
        tutorials->Play(Tutorials::TutorialType::Swipe, nullptr, std::string(CurveTutorialText), 1.0f);
    }
  }
  const Vector2 n = delta.Normalized();
  // A step without movement has no side to bend to.
  if (n.SqrMagnitude() == 0.0f) return;
  // Less than 90 degrees from the player's right bends to the right; 90 or more bends to the left.
  // The swipe is thus judged by where the player faces, not by the screen alone.
  const float angle = Vector3::Angle(transform().Right(), Vector3(n.x, 0.0f, n.y));
  const Vector3 p = PointPosition(_segment);
  const float side = angle < 90.0f ? 1.0f : -1.0f;
  // With a speed of 1 and a limit of 2, a point at x 1.8 aims for 2.8 and is held at 2.
  const float x = Engine::Mathf::Clamp(p.x + side * CurveSpeed(), -MaxCurve(), MaxCurve());
  const Vector3 q = Vector3::Slerp(p, Vector3(x, p.y, p.z), Engine::Time::DeltaTime() * CurveLerpRate);
  // Slerp swings along an arc and would change z as well. Putting the old z back keeps the length
  // that was charged.
  SetPointPosition(_segment, Vector3(q.x, q.y, p.z));
}

// Releasing early does not cancel the punch. The charge tween keeps running while the waiter
// checks the value, and the throw follows at the threshold. If the player is gone, the condition
// is true so that the wait ends, and the action does nothing.
void PlayerController::OnPointerUp() {
  if (!IsAiming()) return;
  Engine::Ref<PlayerController> self(this);
  CoroutineController::DoAfterCondition([self] { return !self || self->Charge() >= ThrowChargeThreshold; },
                                        [self] {
                                          if (self) self->Throw();
                                        },
                                        _releaseKey);
}

void PlayerController::CancelReleaseWaiter() {
  if (CoroutineController::Coroutines().contains(_releaseKey))
    CoroutineController::StopCoroutine(_releaseKey);
}

void PlayerController::Throw() {
  // The waiter may outlive what it was waiting for: only a live player still aiming throws.
  if (!IsAiming() || !IsActiveAndEnabled()) return;
  // A player without a health component may still throw.
  if (PlayerHealth* health = _health.Get(); health && !health->IsAlive()) return;

  PlayerAnimationController* animation = _animationController.Get();
  if (animation) animation->ResetModelPosition();
  // Stops the tip where it is, so the punch flies as far as it was charged at this moment.
  _chargeUpTween.Kill();
  if (Engine::LineRenderer* line = _lineRenderer.Get()) line->SetEnabled(false);
  Punch();
  Sound::GameSound::Play(Sound::GameSound::Punch);
  if (animation) animation->PlayThrow();
  ChangeState(PlayerState::ThrowingPunch);
}

void PlayerController::Punch() {
  PunchBehaviour* punch = _punch.Get();
  if (punch) {
    punch->Toggle(true);
    punch->ToggleChargeParticle(false);
    punch->ToggleTravelParticle(true);
    if (Engine::SplineFollower* follower = punch->SplineController())
      follower->SetOrientation(Engine::SplineOrientation::Dynamic);
  }

  Engine::Ref<PlayerController> self(this);
  // Two yoyo loops take v from 0 to 1 and back, each in PunchHalfDuration. Fist and tube end get
  // the same v, so the arm always ends at the fist: at 0.5 both are halfway along the spline.
  Engine::Tweens::Value<float>(0.0f, 1.0f, PunchHalfDuration,
                               [self](float v) {
                                 if (!self) return;
                                 if (PunchBehaviour* fist = self->_punch.Get()) {
                                   if (Engine::SplineFollower* follower = fist->SplineController())
                                     follower->SetPercent(v);
                                 }
                                 if (Engine::TubeGenerator* extrusion = self->_shapeExtrusion.Get())
                                   extrusion->SetClipTo(v);
                               })
      .SetDelay(PunchDelay)
      .SetLoops(2, Engine::LoopType::Yoyo)
      .SetTarget(*this)
      .OnComplete([self] {
        if (!self) return;
        // The player may have died while the fist was out, and Dead must not be overwritten by
        // Idle.
        if (self->_currentState != PlayerState::Dead) self->ChangeState(PlayerState::Idle);
        if (PunchBehaviour* fist = self->_punch.Get()) {
          fist->Toggle(false);
          if (Engine::SplineFollower* follower = fist->SplineController())
            follower->SetOrientation(Engine::SplineOrientation::None);
          fist->ToggleTravelParticle(false);
        }
      });
}

// Stops the charge and the waiting release, so neither can act later. The flight tween is not
// stopped here; its completion leaves the Dead state alone.
void PlayerController::OnPlayerDead() {
  _chargeUpTween.Kill();
  CancelReleaseWaiter();
  ChangeState(PlayerState::Dead);
  if (PunchBehaviour* punch = _punch.Get()) {
    punch->ToggleChargeParticle(false);
    punch->Toggle(false);
  }
}

Engine::Routine PlayerController::TrajectoryRoutine() {
  return TrajectorySteps(this).Named("PlayerController.TrajectoryRoutine");
}

// Hosted on the player itself, so it never outlives it.
Engine::Routine PlayerController::TrajectorySteps(PlayerController* self) {
  while (self->IsAiming()) {
    // Line and spline are fetched again on each pass, because either may have disappeared while
    // the routine was suspended.
    Engine::LineRenderer* line = self->_lineRenderer.Get();
    const Engine::SplineComputer* spline = self->_spline.Get();
    if (line && spline) {
      const size_t count = line->PositionCount();
      for (size_t i = 0; i < count; ++i)
        line->SetPosition(i, spline->EvaluatePosition(static_cast<float>(i) / static_cast<float>(count)));
    }
    co_yield Engine::Wait::NextFrame();
  }
  // Once aiming ends, the points are collapsed to zero so the next charge does not begin with the
  // old curve.
  if (Engine::LineRenderer* line = self->_lineRenderer.Get()) {
    for (size_t i = 0; i < line->PositionCount(); ++i) line->SetPosition(i, Vector3::Zero());
  }
}

namespace {

// A new game starts without the last game's subscribers to the static events.
const Engine::StaticFacades::Registrar playerControllerRegistrar("PlayerController", [] {
  PlayerController::StateChanged.Clear();
});

}  // namespace

}  // namespace CpiTemplate::Game::Scripts::Player
