#include "app/autoplay/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/time/Time.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/Screen.h"
#include "game/controllers/CrossfadeBehaviour.h"
#include "game/enemies/EnemyBehaviour.h"
#include "game/enemies/EnemySpawnController.h"
#include "game/player/CurveMode.h"
#include "game/player/PlayerState.h"
#include "game/profile/PlayerData.h"
#include "game/punch/PlayerController.h"
#include "game/ui/UpgradeButtonBehaviour.h"
#include "game/ui/UpgradePanelBehaviour.h"

namespace App {

namespace {

using CpiTemplate::Game::Scripts::Behaviours::CrossfadeBehaviour;
using CpiTemplate::Game::Scripts::Behaviours::UI::UpgradeButtonBehaviour;
using CpiTemplate::Game::Scripts::Enemies::EnemySpawnController;
using CpiTemplate::Game::Scripts::Models::CurveMode;
using CpiTemplate::Game::Scripts::Models::PlayerData;
using CpiTemplate::Game::Scripts::Models::PlayerState;
using Engine::Vector2;
using Engine::Vector3;

// Distances on the ground, in world units, beyond the arm's length.
constexpr float EngageMargin = 1.15f;   // press when the target is this far beyond the arm's reach
constexpr float ArmRootOffset = 0.25f;  // the arm starts this far in front of the player's centre
constexpr float ReachMargin = 0.45f;    // the fist's and the enemy's half widths, less the last steps
constexpr float PanicDistance = 1.6f;   // an enemy this close elsewhere: punch now and turn to it
constexpr float AimTolerance = 12.0f;   // degrees
constexpr float SwitchMargin = 0.5f;    // another enemy must be this much nearer to change targets
constexpr float TurnCostPerDegree = 0.004f;
constexpr float FirstStepPixels = 14.0f;
constexpr int RetapAfterFrames = 30;
constexpr int MaxPressFrames = 240;
constexpr int MaxBendSteps = 40;
constexpr float BendStepPixels = 12.0f;
constexpr float MaxBendAngle = 40.0f;

}  // namespace

AutoPlayer::AutoPlayer(Kind kind, Panels panels, int pointerId, uint32_t seed, const PersonLimits& limits)
    : _pointerId(pointerId), _kind(kind), _panels(panels) {
  if (kind == Kind::Person) _person.emplace(limits, seed);
  Engine::PointerInput::Clear();
}

void AutoPlayer::Send(Engine::PointerPhase phase, Vector2 at) {
  Engine::PointerInput::Push(
      Engine::PointerEvent{phase, at, _pointerId, Engine::PointerKind::Touch, Engine::InputButton::Left});
}

Vector2 AutoPlayer::PressPoint() const {
  return {Engine::Screen::Width() * 0.5f, Engine::Screen::Height() * 0.45f};
}

float AutoPlayer::DragRadius() const {
  return std::max(30.0f,
                  0.12f * static_cast<float>(std::min(Engine::Screen::Width(), Engine::Screen::Height())));
}

void AutoPlayer::Press(Vector2 at) {
  Send(Engine::PointerPhase::Down, at);
  _fingerAt = at;
  _pressed = true;
}

void AutoPlayer::MoveTo(Vector2 at) {
  Send(Engine::PointerPhase::Move, at);
  _fingerAt = at;
}

void AutoPlayer::Release() {
  Send(Engine::PointerPhase::Up, _fingerAt);
  _pressed = false;
}

Vector2 AutoPlayer::GroundDirection(const EnemyBehaviour& enemy) {
  const Vector3 p = enemy.transform().Position();
  const Vector2 d(p.x, p.z);
  return d.Magnitude() < 1e-4f ? Vector2(0.0f, 1.0f) : d.Normalized();
}

float AutoPlayer::GroundDistance(const EnemyBehaviour& enemy) {
  const Vector3 p = enemy.transform().Position();
  return Vector2(p.x, p.z).Magnitude();
}

AutoPlayer::EnemyBehaviour* AutoPlayer::ChooseTarget(const PlayerController* player) const {
  EnemyBehaviour* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (EnemyBehaviour* enemy : Engine::FindObjectsOfType<EnemyBehaviour>()) {
    if (!enemy->IsTargetable()) continue;
    // Of enemies about as near, the one the player faces most wins: less turning.
    const float distance =
        GroundDistance(*enemy) + (player != nullptr ? AimError(*player, *enemy) * TurnCostPerDegree : 0.0f);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = enemy;
    }
  }
  return best;
}

void AutoPlayer::Tick() {
  if (OnGameOverPanel()) return;
  EnemySpawnController* spawner = Engine::FindObjectOfType<EnemySpawnController>();
  if (spawner == nullptr || spawner->CurrentLevelData() == nullptr) return;  // no level playing yet
  if (!spawner->WavesStarted()) {
    TapToStart();
    return;
  }
  if (_tapDown) {  // the tap's release
    Release();
    _tapDown = false;
    return;
  }
  if (_kind == Kind::Idle) return;
  PlayerController* player = Engine::FindObjectOfType<PlayerController>();
  if (player == nullptr) return;
  if (_person) {
    FightAsPerson(*player);
  } else {
    Hunt(*player);
  }
}

void AutoPlayer::FightAsPerson(const PlayerController& player) {
  const std::optional<PersonPlayer::Touch> touch =
      _person->Step(player, Engine::Time::UnscaledTime(), _pressed);
  if (!touch) return;
  switch (touch->phase) {
    case Engine::PointerPhase::Down:
      ++_presses;
      Press(touch->at);
      return;
    case Engine::PointerPhase::Move:
      if (_pressed) MoveTo(touch->at);
      return;
    default:
      if (_pressed) Release();
      return;
  }
}

void AutoPlayer::TapToStart() {
  if (_tapDown) {
    Release();
    _tapDown = false;
    _framesSinceTap = 0;
    return;
  }
  // The cover between levels catches touches while it shows.
  CrossfadeBehaviour* cover = CrossfadeBehaviour::Instance();
  if (cover != nullptr && cover->gameObject().ActiveInHierarchy()) return;
  if (_tapCount > 0 && ++_framesSinceTap < RetapAfterFrames) return;
  // The first touch of the play area hides the upgrade panel: shop before it.
  if (_kind != Kind::Idle && !_shopped) {
    _shopped = true;
    BuyCheapestUpgrade();
  }
  Press(PressPoint());
  _tapDown = true;
  ++_tapCount;
}

bool AutoPlayer::OnGameOverPanel() {
  ::Game::Scripts::Views::Panels::GameOverPanel* panel = _panels.GameOver;
  if (panel == nullptr || !panel->gameObject().ActiveInHierarchy()) return false;
  if (_pressed || _tapDown) {  // a finger still down from the level
    Release();
    _tapDown = false;
    return true;
  }
  // Locked while the panel drops in and the table climbs, and again from the claim on.
  Engine::Button* claim = panel->ClaimButton();
  if (claim != nullptr && claim->IsInteractable()) {
    claim->Press();
    ++_claims;
  }
  return true;
}

void AutoPlayer::BuyCheapestUpgrade() {
  ::Game::Scripts::Views::Panels::InGamePanel* inGame = _panels.InGame;
  auto* upgrades = inGame != nullptr ? inGame->UpgradePanel() : nullptr;
  if (upgrades == nullptr || !upgrades->gameObject().ActiveInHierarchy()) return;
  const auto money = PlayerData::Money();
  UpgradeButtonBehaviour* cheapest = nullptr;
  for (const auto& ref : upgrades->Buttons()) {
    UpgradeButtonBehaviour* button = ref.Get();
    // The button itself says whether it can be bought now (it decides that every frame).
    if (button == nullptr || button->UpdateDisabled() || button->UpgradeButton() == nullptr ||
        !button->UpgradeButton()->IsInteractable() || money < button->Cost()) {
      continue;
    }
    if (cheapest == nullptr || button->Cost() < cheapest->Cost()) cheapest = button;
  }
  if (cheapest == nullptr) return;
  const int level = cheapest->CurrentLevel();
  cheapest->UpgradeButton()->Press();
  if (cheapest->CurrentLevel() == level) return;  // refused
  _bought = cheapest->Data() ? cheapest->Data()->Title : std::string("?");
}

float AutoPlayer::AimError(const PlayerController& player, const EnemyBehaviour& target) {
  const Vector3 forward = player.transform().Forward();
  const Vector3 toTarget = target.transform().Position() - player.transform().Position();
  return Vector3::Angle(Vector3(forward.x, 0.0f, forward.z), Vector3(toTarget.x, 0.0f, toTarget.z));
}

bool AutoPlayer::Bend(PlayerController& player, const EnemyBehaviour& target) {
  if (player.GetCurveMode() != CurveMode::FromEnd || _bendSteps >= MaxBendSteps) return false;
  const Vector3 forward = player.transform().Forward();
  const Vector3 toTarget = target.transform().Position() - player.transform().Position();
  const float angle = Vector3::SignedAngle(Vector3(forward.x, 0.0f, forward.z),
                                           Vector3(toTarget.x, 0.0f, toTarget.z), Vector3::Up());
  if (std::fabs(angle) > MaxBendAngle) return false;  // out of the arm's bend: throw straight
  const Vector3 tip = player.TipPosition();
  const float limit = PlayerController::MaxCurve();
  const float wanted = Engine::Mathf::Clamp(std::tan(angle * Engine::Mathf::Deg2Rad) * tip.z, -limit, limit);
  if (std::fabs(wanted - tip.x) < 0.15f) return false;
  // A swipe towards the player's right (within 90 degrees of it) bends the tip right.
  const Vector3 right = player.transform().Right();
  const Vector2 side = Vector2(right.x, right.z).Normalized() * (wanted > tip.x ? 1.0f : -1.0f);
  MoveTo(_fingerAt + side * BendStepPixels);
  ++_bendSteps;
  return true;
}

bool AutoPlayer::InReach(const PlayerController& player, const EnemyBehaviour& target) {
  // The fist rides the arm as far as it is charged: the tip's reach, from the arm's root in front of
  // the player, plus the fist's and the enemy's size.
  const float reach = ArmRootOffset + player.TipPosition().z + ReachMargin;
  return GroundDistance(target) <= reach;
}

void AutoPlayer::Hunt(PlayerController& player) {
  const PlayerState state = player.CurrentState();
  if (state == PlayerState::Dead) {
    if (_pressed) Release();
    return;
  }
  EnemyBehaviour* target = _target.Get();
  if (target != nullptr && !target->IsTargetable()) target = nullptr;

  if (!_pressed) {
    if (state != PlayerState::Idle) return;  // the punch is still out
    target = ChooseTarget(&player);
    if (target == nullptr || GroundDistance(*target) > PlayerController::MaxLength() + EngageMargin) return;
    _target = target;
    _aim = GroundDirection(*target);
    _pressedFrames = 0;
    _bendSteps = 0;
    ++_presses;
    Press(PressPoint());
    return;
  }

  if (++_pressedFrames > MaxPressFrames) {
    Release();
    return;
  }
  const bool halfCharged = player.TipPosition().z >= 0.5f * PlayerController::MaxLength();
  switch (state) {
    case PlayerState::Idle:
      // The first drag step starts the charge, and where it lands is where the aim is measured from:
      // a step just past the drag thresholds, on the side away from the target.
      MoveTo(PressPoint() - _aim * FirstStepPixels);
      return;
    case PlayerState::ChargingUp: {
      // While charging the player still turns: follow the nearest enemy, but keep to the one aimed at
      // unless another is clearly nearer, or the aim would dither between enemies equally far.
      if (EnemyBehaviour* nearest = ChooseTarget(&player);
          nearest != nullptr &&
          (target == nullptr || GroundDistance(*nearest) < GroundDistance(*target) - SwitchMargin)) {
        target = nearest;
      }
      _target = target;
      if (target != nullptr) {
        _aim = GroundDirection(*target);
        // No need to wait for the full charge once the arm reaches the enemy.
        if (halfCharged && AimError(player, *target) < AimTolerance && InReach(player, *target)) {
          Release();
          return;
        }
      }
      // Keep the finger moving on the aim line: every drag step turns the player a little more.
      const Engine::Vector3 start = player.DragStartPosition();
      _jitter = -_jitter;
      MoveTo(Vector2(start.x, start.z) - _aim * (DragRadius() + static_cast<float>(_jitter)));
      return;
    }
    case PlayerState::SelectingCurve: {
      // The player no longer turns: keep to the enemy aimed at, or take the one nearest the arm's line.
      if (target == nullptr || AimError(player, *target) > MaxBendAngle) target = LinedUpTarget(player);
      _target = target;
      if (target == nullptr) {
        Release();  // nothing to punch along this line: throw it away and aim again
        return;
      }
      if (AimError(player, *target) >= AimTolerance && Bend(player, *target)) return;
      if (InReach(player, *target) || ThreatenedFromElsewhere(*target)) Release();
      return;
    }
    case PlayerState::ThrowingPunch:
    case PlayerState::Dead:
      Release();
      return;
  }
}

AutoPlayer::EnemyBehaviour* AutoPlayer::LinedUpTarget(const PlayerController& player) const {
  EnemyBehaviour* best = nullptr;
  float bestError = MaxBendAngle;
  for (EnemyBehaviour* enemy : Engine::FindObjectsOfType<EnemyBehaviour>()) {
    if (!enemy->IsTargetable()) continue;
    const float error = AimError(player, *enemy);
    if (error <= bestError) {
      bestError = error;
      best = enemy;
    }
  }
  return best;
}

bool AutoPlayer::ThreatenedFromElsewhere(const EnemyBehaviour& target) const {
  for (EnemyBehaviour* enemy : Engine::FindObjectsOfType<EnemyBehaviour>()) {
    if (enemy != &target && enemy->IsTargetable() && GroundDistance(*enemy) < PanicDistance) return true;
  }
  return false;
}

}  // namespace App
