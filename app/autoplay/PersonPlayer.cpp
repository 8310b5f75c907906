#include "app/autoplay/PersonPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Screen.h"
#include "game/enemies/EnemyBehaviour.h"
#include "game/player/CurveMode.h"
#include "game/player/PlayerState.h"
#include "game/punch/PlayerController.h"

namespace App {

namespace {

using CpiTemplate::Game::Scripts::Models::CurveMode;
using CpiTemplate::Game::Scripts::Models::PlayerState;
using Engine::Vector2;
using Engine::Vector3;

// The arm's geometry as the bot reads it (world units): the arm starts in front of the player's centre,
// and the fist and the enemy add their half widths to its reach.
constexpr float PersonArmRootOffset = 0.25f;
constexpr float PersonReachMargin = 0.45f;
// The bend is close enough once the tip is this near where it would point at the enemy.
constexpr float BendCloseEnough = 0.15f;
// Elapsed time a finger step covers at most: after a stall the finger does not jump across the screen.
constexpr double LongestStep = 0.1;
// Seeds the model's generator apart from the game's, which may start from the same seed.
constexpr uint32_t SeedSalt = 0x9e3779b9u;

float GroundDistance(const PersonPlayer::EnemyBehaviour& enemy) {
  const Vector3 p = enemy.transform().Position();
  return Vector2(p.x, p.z).Magnitude();
}

// The target's direction on the ground, as a screen direction (screen right = world +x, up = +z).
Vector2 GroundDirection(const PersonPlayer::EnemyBehaviour& enemy) {
  const Vector3 p = enemy.transform().Position();
  const Vector2 d(p.x, p.z);
  return d.Magnitude() < 1e-4f ? Vector2(0.0f, 1.0f) : d.Normalized();
}

// Degrees from the player's facing to the target, on the ground; positive towards the player's right.
float SignedAimError(const PersonPlayer::PlayerController& player,
                     const PersonPlayer::EnemyBehaviour& target) {
  const Vector3 forward = player.transform().Forward();
  const Vector3 toTarget = target.transform().Position() - player.transform().Position();
  return Vector3::SignedAngle(Vector3(forward.x, 0.0f, forward.z), Vector3(toTarget.x, 0.0f, toTarget.z),
                              Vector3::Up());
}

// Where a world point shows on the screen; without a camera, the ground read as the drags read it.
Vector2 OnScreen(Vector3 world) {
  if (const Engine::Camera* camera = Engine::Camera::Main()) {
    const Vector3 p = camera->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  return {world.x, world.z};
}

// Degrees on the screen from the player's facing (as its arm's line shows) to the target; positive
// counter-clockwise.
float ScreenAimError(const PersonPlayer::PlayerController& player,
                     const PersonPlayer::EnemyBehaviour& target) {
  const Vector3 at = player.transform().Position();
  const Vector3 forward = player.transform().Forward();
  const Vector2 from = OnScreen(at);
  const Vector2 facing = OnScreen(at + Vector3(forward.x, 0.0f, forward.z).Normalized()) - from;
  const Vector2 toTarget = OnScreen(target.transform().Position()) - from;
  if (facing.Magnitude() < 1e-4f || toTarget.Magnitude() < 1e-4f) return 0.0f;
  return Vector2::SignedAngle(facing, toTarget);
}

float Charge(const PersonPlayer::PlayerController& player) {
  const float length = PersonPlayer::PlayerController::MaxLength();
  return length > 0.0f ? player.TipPosition().z / length : 0.0f;
}

Vector2 Rotated(Vector2 v, double degrees) {
  const double r = degrees * Engine::Mathf::Deg2Rad;
  const double c = std::cos(r), s = std::sin(r);
  return {static_cast<float>(v.x * c - v.y * s), static_cast<float>(v.x * s + v.y * c)};
}

}  // namespace

PersonPlayer::PersonPlayer(const PersonLimits& limits, uint32_t seed)
    : _limits(limits), _random(seed ^ SeedSalt) {
  _reaction = ReactionTime();
}

double PersonPlayer::Normal(double mean, double sd) {
  if (sd <= 0.0) return mean;
  // Box-Muller on the generator's uniform draws; the first is kept off 0 for the logarithm.
  const double u1 = std::max(static_cast<double>(_random.Value()), 1e-7);
  const double u2 = static_cast<double>(_random.Value());
  return mean + sd * std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * Engine::Mathf::PI * u2);
}

double PersonPlayer::ReactionTime() {
  return std::max(_limits.reactionMinSeconds, Normal(_limits.reactionMeanSeconds, _limits.reactionSdSeconds));
}

double PersonPlayer::PixelsPerMm() const {
  return static_cast<double>(Engine::Screen::Dpi()) / 25.4;
}

Vector2 PersonPlayer::RestPoint() const {
  return {static_cast<float>(Engine::Screen::Width()) * 0.5f,
          static_cast<float>(Engine::Screen::Height()) * 0.35f};
}

PersonPlayer::EnemyBehaviour* PersonPlayer::Notice(double now) {
  EnemyBehaviour* nearest = nullptr;
  float nearestDistance = std::numeric_limits<float>::max();
  for (EnemyBehaviour* enemy : Engine::FindObjectsOfType<EnemyBehaviour>()) {
    if (!enemy->IsTargetable()) continue;
    const auto since = _targetableSince.find(enemy->InstanceId());
    if (since == _targetableSince.end()) continue;
    if (now < std::max(since->second, _attentionFreeAt) + _reaction) continue;
    const float distance = GroundDistance(*enemy);
    if (distance < nearestDistance) {
      nearestDistance = distance;
      nearest = enemy;
    }
  }
  if (nearest != nullptr) {
    _target = nearest;
    _attending = true;
    _lastDistance = -1.0f;
    _approachSpeed = 1.0f;
  }
  return nearest;
}

void PersonPlayer::LoseTarget(double now) {
  _target = nullptr;
  _attending = false;
  _attentionFreeAt = now;
  _reaction = ReactionTime();
}

Vector2 PersonPlayer::AimDrag(const PlayerController& player, const EnemyBehaviour& target) {
  // The person pulls away from where the enemy shows on the screen, which the camera's tilt sets apart
  // from its direction on the ground (except straight up, down or sideways).
  const Vector2 from = OnScreen(player.transform().Position());
  const Vector2 seen = OnScreen(target.transform().Position()) - from;
  const Vector2 direction = seen.Magnitude() < 1e-4f ? GroundDirection(target) : seen.Normalized();
  const double turn = std::fabs(SignedAimError(player, target));
  return Rotated(direction, Normal(0.0, AimSpread(turn))) * -1.0f;
}

double PersonPlayer::AimSpread(double turnDegrees) const {
  return _limits.aimErrorBaseDegrees + _limits.aimErrorPerDegreeTurned * turnDegrees;
}

Vector2 PersonPlayer::CorrectedDrag(const PlayerController& player, const EnemyBehaviour& target) {
  // The arm's line shows where the player faces: turn the pull by the gap seen between line and enemy.
  const Vector3 start = player.DragStartPosition();
  const Vector2 pull = _goal - Vector2(start.x, start.z);
  if (pull.Magnitude() < 1e-3f) return AimDrag(player, target);
  const double gap = ScreenAimError(player, target);
  return Rotated(pull.Normalized(), gap + Normal(0.0, AimSpread(std::fabs(gap))));
}

std::optional<PersonPlayer::Touch> PersonPlayer::MoveFinger(double now) {
  const double interval = 1.0 / std::max(_limits.touchEventHz, 1e-3);
  if (_lastSampleAt >= 0.0 && now - _lastSampleAt < interval - 1e-9) return std::nullopt;
  const double elapsed = _lastSampleAt >= 0.0 ? std::min(now - _lastSampleAt, LongestStep) : interval;
  _lastSampleAt = now;
  const Vector2 toGoal = _goal - _finger;
  const float stride = static_cast<float>(_limits.fingerSpeedMmPerSecond * PixelsPerMm() * elapsed);
  const float gap = toGoal.Magnitude();
  _finger = gap <= stride ? _goal : _finger + toGoal * (stride / gap);
  const float tremor = static_cast<float>(_limits.tremorMm * PixelsPerMm());
  const Vector2 shake(static_cast<float>(Normal(0.0, tremor)), static_cast<float>(Normal(0.0, tremor)));
  return Touch{Engine::PointerPhase::Move, _finger + shake};
}

std::optional<PersonPlayer::Touch> PersonPlayer::Lift() {
  _phase = Phase::Waiting;
  _bending = false;
  return Touch{Engine::PointerPhase::Up, _finger};
}

bool PersonPlayer::WantsRelease(const PlayerController& player, const EnemyBehaviour& target, double now) {
  // The fist only flies from half charge: letting go earlier would only wait for it.
  if (Charge(player) < PlayerController::ThrowChargeThreshold) return false;
  const bool aimed = std::fabs(SignedAimError(player, target)) <= _limits.aimToleranceDegrees ||
                     (player.CurrentState() == PlayerState::SelectingCurve && !_bending);
  if (!aimed) {
    _releaseAt.reset();
    return false;
  }
  if (!_releaseAt) {
    const float reach = PersonArmRootOffset + player.TipPosition().z + PersonReachMargin;
    const double gap = static_cast<double>(GroundDistance(target) - reach);
    const double untilInReach = gap / std::max(static_cast<double>(_approachSpeed), 0.3);
    // An early release anticipates the enemy's arrival by the timing error; a late one waits for it.
    if (gap > 0.0 && untilInReach > std::max(0.0, -_timingError)) return false;
    _releaseAt = now + std::max(0.0, _timingError);
  }
  return now >= *_releaseAt;
}

std::optional<PersonPlayer::Touch> PersonPlayer::Hold(const PlayerController& player, EnemyBehaviour& target,
                                                      double now) {
  switch (player.CurrentState()) {
    case PlayerState::Idle:  // the drag has not started the charge yet
      return MoveFinger(now);
    case PlayerState::ChargingUp:
      if (now >= _nextLookAt) {
        // A second look: correct the pull from where the charge began.
        const Vector3 start = player.DragStartPosition();
        _goal = Vector2(start.x, start.z) +
                CorrectedDrag(player, target) * static_cast<float>(_limits.dragLengthMm * PixelsPerMm());
        _nextLookAt = now + ReactionTime();
      }
      if (WantsRelease(player, target, now)) return Lift();
      return MoveFinger(now);
    case PlayerState::SelectingCurve: {
      const float offLine = SignedAimError(player, target);
      // Out of the bend's reach: throw it away and aim again.
      if (std::fabs(offLine) > _limits.bendBelowDegrees) return Lift();
      if (!_bending && std::fabs(offLine) > _limits.bendAboveDegrees &&
          player.GetCurveMode() == CurveMode::FromEnd && now >= _nextLookAt) {
        _bending = true;
      }
      if (_bending) {
        const Vector3 tip = player.TipPosition();
        const float limit = PlayerController::MaxCurve();
        const float wanted =
            Engine::Mathf::Clamp(std::tan(offLine * Engine::Mathf::Deg2Rad) * tip.z, -limit, limit);
        if (std::fabs(wanted - tip.x) < BendCloseEnough) {
          _bending = false;
          _nextLookAt = now + ReactionTime();  // judged on the line: look again before bending more
        } else {
          // A swipe towards the player's right (within 90 degrees of it) bends the tip right.
          const Vector3 right = player.transform().Right();
          const Vector2 side = Vector2(right.x, right.z).Normalized() * (wanted > tip.x ? 1.0f : -1.0f);
          _goal = _finger + side * static_cast<float>(_limits.fingerSpeedMmPerSecond * PixelsPerMm() * 0.1);
          return MoveFinger(now);
        }
      }
      if (WantsRelease(player, target, now)) return Lift();
      return MoveFinger(now);
    }
    case PlayerState::ThrowingPunch:
    case PlayerState::Dead:
      break;
  }
  return Lift();
}

std::optional<PersonPlayer::Touch> PersonPlayer::Step(const PlayerController& player, double now,
                                                      bool fingerDown) {
  if (_phase == Phase::Holding && !fingerDown) _phase = Phase::Waiting;
  for (EnemyBehaviour* enemy : Engine::FindObjectsOfType<EnemyBehaviour>()) {
    if (enemy->IsTargetable()) _targetableSince.try_emplace(enemy->InstanceId(), now);
  }
  const PlayerState state = player.CurrentState();
  if (state == PlayerState::Dead) return fingerDown ? Lift() : std::nullopt;

  EnemyBehaviour* target = _target.Get();
  if (_attending && (target == nullptr || !target->IsTargetable())) {
    LoseTarget(now);
    target = nullptr;
  }
  if (target != nullptr) {
    const float distance = GroundDistance(*target);
    if (_lastDistance >= 0.0f && now > _lastDistanceAt) {
      const float speed = (_lastDistance - distance) / static_cast<float>(now - _lastDistanceAt);
      _approachSpeed = Engine::Mathf::Clamp(0.8f * _approachSpeed + 0.2f * speed, 0.0f, 3.0f);
    }
    _lastDistance = distance;
    _lastDistanceAt = now;
  }

  if (_phase == Phase::Holding) {
    if (now - _pressedAtTime > _limits.holdLimitSeconds) return Lift();
    if (target == nullptr) {
      // The target is gone: let a charged arm go, or keep the finger where it is until it charges.
      if (state != PlayerState::Idle && Charge(player) >= PlayerController::ThrowChargeThreshold)
        return Lift();
      return MoveFinger(now);
    }
    return Hold(player, *target, now);
  }

  if (state != PlayerState::Idle) return std::nullopt;  // the punch is still out
  if (target == nullptr) target = Notice(now);
  if (target == nullptr ||
      GroundDistance(*target) > PlayerController::MaxLength() + _limits.engageMarginUnits) {
    return std::nullopt;
  }
  const double scatter = _limits.pressScatterMm * PixelsPerMm();
  _pressedAt = RestPoint() +
               Vector2(static_cast<float>(Normal(0.0, scatter)), static_cast<float>(Normal(0.0, scatter)));
  _finger = _pressedAt;
  _goal = _pressedAt + AimDrag(player, *target) * static_cast<float>(_limits.dragLengthMm * PixelsPerMm());
  _phase = Phase::Holding;
  _pressedAtTime = now;
  _lastSampleAt = now;
  _nextLookAt = now + ReactionTime();
  _timingError = Normal(_limits.releaseBiasSeconds, _limits.releaseSdSeconds);
  _releaseAt.reset();
  _bending = false;
  return Touch{Engine::PointerPhase::Down, _pressedAt};
}

}  // namespace App
