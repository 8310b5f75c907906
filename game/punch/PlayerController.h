#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Connection.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/scene3d/LineRenderer.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/TubeGenerator.h"
#include "engine/tween/Tween.h"
#include "game/player/CurveMode.h"
#include "game/player/FloatVariable.h"
#include "game/player/PlayerState.h"

namespace CpiTemplate::Game::Scripts::Player {

class PlayerAnimationController;
class PlayerHealth;
class PunchBehaviour;

// The player's one action, driven by InputController's Dragging and PointerUp:
//   Idle --first drag step--> ChargingUp: the arm's reach grows from 0 to MaxLength over 0.5 s while
//     each drag step turns the player to face away from the drag;
//   --charge done--> SelectingCurve: each drag step bends the arm sideways by CurveSpeed, within MaxCurve;
//   --release, once the charge is at least 0.5--> ThrowingPunch: the fist flies out along the arm and
//     back (0.07 s delay, 0.15 s out, 0.15 s back: 0.37 s) --> Idle.
//   PlayerHealth::PlayerDied or LevelBehaviour::Completed --> Dead, final for this player.
// The arm is a spline in the player's local space: point 0 stays at the player, the middle and tip
// points move; a TubeGenerator draws it and the fist's SplineFollower rides it.
class PlayerController : public Engine::Behaviour {
 public:
  static constexpr float ChargeDuration = 0.5f;
  static constexpr float ThrowChargeThreshold = 0.5f;
  static constexpr float PunchDelay = 0.07f;
  static constexpr float PunchHalfDuration = 0.15f;
  static constexpr float AimTurnRate = 15.0f;
  static constexpr float CurveLerpRate = 3.75f;
  static constexpr std::string_view CurveTutorialText = "Swipe To Add Curve";

  static inline Engine::Event<Models::PlayerState> StateChanged;

  // From the profile, read on every use (L = CurrentLengthLevel, S = CurrentScaleLevel).
  static float MaxLength();   // 2 + 0.25 L
  static float MaxCurve();    // 2 + 0.25 L
  static float CurveSpeed();  // 1 + 0.25 L
  static float ArmRadius();   // 0.06 + 0.01 S

  // ---- Scene data.
  Models::CurveMode GetCurveMode() const { return _curveMode; }
  void SetCurveMode(Models::CurveMode mode) { _curveMode = mode; }
  // The arm spline and the indices of its two movable points (the start stays where it is).
  void SetArm(Engine::SplineComputer* spline, size_t middleIndex, size_t tipIndex);
  void SetShapeExtrusion(Engine::TubeGenerator* extrusion) { _shapeExtrusion = extrusion; }
  void SetPunch(PunchBehaviour* punch);
  void SetLineRenderer(Engine::LineRenderer* line) { _lineRenderer = line; }
  void SetPunchChargeValue(std::shared_ptr<Models::FloatVariable> charge) {
    _punchChargeValue = std::move(charge);
  }

  Models::PlayerState CurrentState() const { return _currentState; }
  Engine::Vector3 DragStartPosition() const { return _dragStartPosition; }
  bool CurveTutorialDone() const { return _curveTutDone; }
  Engine::Vector3 TipPosition() const { return PointPosition(_tip); }
  Engine::Vector3 MiddlePosition() const { return PointPosition(_middle); }

  // This player's release waiter: the key it runs under in the coroutine controller, and whether one
  // is waiting for the charge to reach 0.5.
  const std::string& ReleaseWaiterKey() const { return _releaseKey; }
  bool ReleasePending() const;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnDragging(Engine::Vector2 screenPos, Engine::Vector2 delta);
  void BeginCharge(Engine::Vector2 screenPos);
  void Aim(Engine::Vector2 screenPos);
  void Bend(Engine::Vector2 delta);
  void OnPointerUp();
  void Throw();
  void Punch();
  void OnPlayerDead();
  void OnCharge(float reach);
  float Charge() const;
  void ChangeState(Models::PlayerState state);
  void UpdateArmRadius();
  void CancelReleaseWaiter();
  bool IsAiming() const;
  Engine::Routine TrajectoryRoutine();
  static Engine::Routine TrajectorySteps(PlayerController* self);
  Engine::Vector3 PointPosition(size_t index) const;
  void SetPointPosition(size_t index, Engine::Vector3 position);

  Models::CurveMode _curveMode = Models::CurveMode::FromEnd;
  Engine::Ref<Engine::SplineComputer> _spline;
  size_t _middle = 1;
  size_t _tip = 2;
  size_t _segment = 2;
  Engine::Ref<Engine::TubeGenerator> _shapeExtrusion;
  Engine::Ref<PunchBehaviour> _punch;
  Engine::Ref<Engine::LineRenderer> _lineRenderer;
  std::shared_ptr<Models::FloatVariable> _punchChargeValue;
  Engine::Ref<PlayerHealth> _health;
  Engine::Ref<PlayerAnimationController> _animationController;
  Models::PlayerState _currentState = Models::PlayerState::Idle;
  Engine::Tween _chargeUpTween;
  Engine::RoutineHandle _trajectoryRoutine;
  Engine::Vector3 _dragStartPosition;
  bool _curveTutDone = false;
  // One waiter per player: a new release replaces the old one.
  std::string _releaseKey = "PlayerController.Release." + std::to_string(InstanceId());
  std::vector<Engine::Connection> _connections;
};

}  // namespace CpiTemplate::Game::Scripts::Player
