#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>

#include "app/autoplay/PersonLimits.h"
#include "engine/core/Ref.h"
#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEvent.h"

namespace CpiTemplate::Game::Scripts::Enemies {
class EnemyBehaviour;
}
namespace CpiTemplate::Game::Scripts::Player {
class PlayerController;
}

namespace App {

// The fight of the scripted player's person model: one thumb with a person's limits (PersonLimits).
// It attends to one enemy at a time and acts on it a reaction time after it came over the edge or
// after the last one was dealt with; presses near the thumb's rest point and pulls away from the enemy
// with an aim error that grows with the turn, moving the finger at a finger's speed in steps at the
// touch rate with tremor; looks again once a reaction time has passed and corrects; lets go when the
// fist would reach the enemy, early or late by a timing error, never before half charge (the fist only
// flies from there); bends the arm only when the enemy is clearly off its line.
// Its draws come from its own generator, so a seed replays a run and the game's own draws stay as they
// are.
class PersonPlayer {
 public:
  using EnemyBehaviour = CpiTemplate::Game::Scripts::Enemies::EnemyBehaviour;
  using PlayerController = CpiTemplate::Game::Scripts::Player::PlayerController;

  struct Touch {
    Engine::PointerPhase phase;
    Engine::Vector2 at;
  };

  PersonPlayer(const PersonLimits& limits, uint32_t seed);

  // One frame of the fight at real time `now`: the finger's sample for this frame, if any. `fingerDown`
  // says whether the finger is on the screen (someone else may have lifted it).
  std::optional<Touch> Step(const PlayerController& player, double now, bool fingerDown);

  const PersonLimits& Limits() const { return _limits; }

 private:
  enum class Phase { Waiting, Holding };

  double Normal(double mean, double sd);
  double ReactionTime();
  double PixelsPerMm() const;
  Engine::Vector2 RestPoint() const;
  // Picks the nearest enemy the person has noticed; null while none is.
  EnemyBehaviour* Notice(double now);
  // The screen direction of the drag that aims at `target`, with the person's error for this turn.
  Engine::Vector2 AimDrag(const PlayerController& player, const EnemyBehaviour& target);
  // The pull turned by what a second look shows between the arm's line and the enemy, with an error.
  Engine::Vector2 CorrectedDrag(const PlayerController& player, const EnemyBehaviour& target);
  double AimSpread(double turnDegrees) const;
  std::optional<Touch> MoveFinger(double now);
  std::optional<Touch> Lift();
  void LoseTarget(double now);
  std::optional<Touch> Hold(const PlayerController& player, EnemyBehaviour& target, double now);
  bool WantsRelease(const PlayerController& player, const EnemyBehaviour& target, double now);

  PersonLimits _limits;
  Engine::RandomGenerator _random;

  Phase _phase = Phase::Waiting;
  Engine::Ref<EnemyBehaviour> _target;
  // Whether attention is on a target (which may since have been destroyed).
  bool _attending = false;
  // Attention is free from this time on; the next enemy is noticed one reaction time later.
  double _attentionFreeAt = 0.0;
  double _reaction = 0.0;
  // When each enemy was first seen over the edge, by instance id.
  std::unordered_map<uint64_t, double> _targetableSince;

  Engine::Vector2 _finger;
  Engine::Vector2 _goal;
  Engine::Vector2 _pressedAt;
  double _lastSampleAt = -1.0;
  double _pressedAtTime = 0.0;
  double _nextLookAt = 0.0;
  double _timingError = 0.0;
  std::optional<double> _releaseAt;
  float _lastDistance = -1.0f;
  double _lastDistanceAt = 0.0;
  float _approachSpeed = 1.0f;
  bool _bending = false;
};

}  // namespace App
