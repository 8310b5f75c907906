#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/autoplay/PersonLimits.h"
#include "app/autoplay/PersonPlayer.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEvent.h"
#include "game/GamePanelsTemplate.h"

namespace CpiTemplate::Game::Scripts::Enemies {
class EnemyBehaviour;
}
namespace CpiTemplate::Game::Scripts::Player {
class PlayerController;
}

namespace App {

// A scripted player, driving one finger through the platform's pointer queue (any platform). Both kinds tap
// once the level shows its "Tap To Start" (and tap again if the waves did not start); then
//   Idle: never touches again;
//   Bot:  picks the nearest enemy that is climbing over the edge or walking (not knocked down, dead or
//         falling), presses at the middle of the screen once it comes within range and drags away from
//         it to aim the arm at it (the player faces away from the drag), keeps the finger moving while
//         the arm charges and releases as soon as the charged arm reaches the enemy (at full charge at
//         the latest, waiting for the enemy to walk into reach). If the enemy is off the arm's line once
//         the charge is full, it swipes sideways first to bend the arm towards it; with another enemy
//         about to reach the player it throws at once.
//   Person: plays like a person on a phone, with a person's limits (PersonPlayer, PersonLimits); its
//         draws come from `seed`, so a seed replays the run.
// Given the game's panels, it also goes through the screens around the level as a player would, by
// pressing their buttons once they can be pressed:
//   both kinds claim the game-over panel's reward (an idle player too, or the loop of levels would
//   stop there), and touch nothing else while that panel shows;
//   the bot and the person, before the first tap of a level, buy the cheapest upgrade it can afford when the
//   upgrade panel shows (one purchase per level; the first of equal prices in the panel's order).
// Call Tick() once before every frame: it queues at most one pointer sample for that frame.
class AutoPlayer {
 public:
  enum class Kind { Idle, Bot, Person };
  using Panels = ::Game::Scripts::Views::Panels::GamePanelsTemplate::Panels;

  // Starts from an empty pointer queue.
  explicit AutoPlayer(Kind kind, Panels panels = {}, int pointerId = 0, uint32_t seed = 1,
                      const PersonLimits& limits = {});

  void Tick();

  int Presses() const { return _presses; }
  // Rewards claimed on the game-over panel.
  int Claims() const { return _claims; }
  // The upgrade bought in this level ("" when none).
  const std::string& Bought() const { return _bought; }

 private:
  using EnemyBehaviour = CpiTemplate::Game::Scripts::Enemies::EnemyBehaviour;
  using PlayerController = CpiTemplate::Game::Scripts::Player::PlayerController;

  void TapToStart();
  // True while the game-over panel shows: claims its reward as soon as the claim button takes a press.
  bool OnGameOverPanel();
  void BuyCheapestUpgrade();
  void Hunt(PlayerController& player);
  void FightAsPerson(const PlayerController& player);
  // The nearest targetable enemy, ties going to the one the player faces most.
  EnemyBehaviour* ChooseTarget(const PlayerController* player = nullptr) const;
  // The screen direction that is the target's direction on the ground (screen right = world +x,
  // screen up = world +z, as the player reads drags).
  static Engine::Vector2 GroundDirection(const EnemyBehaviour& enemy);
  static float GroundDistance(const EnemyBehaviour& enemy);
  Engine::Vector2 PressPoint() const;
  float DragRadius() const;
  void Send(Engine::PointerPhase phase, Engine::Vector2 at);
  void Press(Engine::Vector2 at);
  void MoveTo(Engine::Vector2 at);
  void Release();
  bool Bend(PlayerController& player, const EnemyBehaviour& target);
  // Degrees between the player's facing and the target, on the ground.
  static float AimError(const PlayerController& player, const EnemyBehaviour& target);
  static bool InReach(const PlayerController& player, const EnemyBehaviour& target);
  // The enemy closest to the arm's line, within the arm's bend; null when none is.
  EnemyBehaviour* LinedUpTarget(const PlayerController& player) const;
  // Another enemy is about to reach the player.
  bool ThreatenedFromElsewhere(const EnemyBehaviour& target) const;

  int _pointerId;
  Kind _kind;
  Panels _panels;
  std::optional<PersonPlayer> _person;
  bool _shopped = false;
  std::string _bought;
  int _claims = 0;

  bool _tapDown = false;
  int _tapCount = 0;
  int _framesSinceTap = 0;

  bool _pressed = false;
  int _pressedFrames = 0;
  int _bendSteps = 0;
  int _jitter = 1;
  Engine::Vector2 _fingerAt;
  Engine::Vector2 _aim{0.0f, 1.0f};
  Engine::Ref<EnemyBehaviour> _target;
  int _presses = 0;
};

}  // namespace App
