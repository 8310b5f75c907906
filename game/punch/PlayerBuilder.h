#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Gradient.h"
#include "engine/scene3d/LineRenderer.h"
#include "engine/scene3d/Material.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/TubeGenerator.h"
#include "game/input/InputType.h"
#include "game/levels/LevelsData.h"
#include "game/player/CurveMode.h"
#include "game/player/FloatVariable.h"

namespace CpiTemplate::Game::Scripts {
class InputController;
}

namespace CpiTemplate::Game::Scripts::Player {

class PlayerAnimationController;
class PlayerController;
class PlayerHealth;
class PlayerInputIndicator;
class PunchBehaviour;

// Builds the player, its input catcher and its aiming indicator in code, each inside a construction
// scope so that the components wake once the whole tree exists. The player (at the parent's origin,
// facing +z):
//   "Player"            PlayerHealth, PlayerAnimationController, PlayerController, SphereCollider
//                       (trigger: enemies that touch it reach the player)
//     "Model"           Animator (AnimatorController()); the clips move this object and its parts
//       "Torso"         pivot at the shoulder (the clips lean it about the shoulder)
//         "Body"        MeshRenderer (capsule), material slot 0 tinted by the health
//         "Head"        MeshRenderer (sphere)
//         "GloveL"      MeshRenderer (sphere)
//         "GloveR"      MeshRenderer (sphere): the glove that flies, hidden while the fist is out
//         "Shoulder"    where the arm starts (at armOrigin while the figure stands at rest)
//       "HipL", "HipR"  pivots, each with its "Leg" hanging down
//     "Arm"             SplineComputer (start, middle, tip; all at the start until charged),
//                       TubeGenerator + MeshRenderer with the arm material (tinted by the health),
//                       ShoulderAnchor (keeps the arm's start on the shoulder)
//     "Fist"            SplineFollower on the arm, SphereCollider, kinematic Rigidbody, PunchBehaviour
//       "Model"         MeshRenderer (sphere), hidden while the fist rests
//       "TravelParticle", "ChargeParticle"
//     "Trajectory"      LineRenderer (world space), shown while aiming
//     "LengthParticle", "ScaleParticle", "IncomeParticle"   upgrade effects
// The input and the indicator go under a screen-space canvas, the indicator above the catcher.
//
// Typical level template code:
//   auto charge = Models::FloatVariable::Create();
//   PlayerBuilder::Options options;
//   options.levelsData = levelsData;
//   options.punchCharge = charge;
//   PlayerBuilder::Player player = PlayerBuilder::Build(scene, &level.transform(), options);
//   PlayerBuilder::BuildIndicator(scene, canvas.transform(), charge, player.bodyMaterial);
// and once in the game's UI: PlayerBuilder::BuildInput(scene, canvas.transform()).
class PlayerBuilder {
 public:
  struct Options {
    // The level list the health is read from (required for the level's player health).
    std::shared_ptr<const Models::LevelsData> levelsData;
    // Shared with the indicator; null: a fresh one.
    std::shared_ptr<Models::FloatVariable> punchCharge;
    Models::CurveMode curveMode = Models::CurveMode::FromEnd;
    int trajectoryPoints = 24;
    // Health fraction 0 (dead) to 1 (full); empty: DefaultHealthGradient().
    std::shared_ptr<const Engine::Gradient> healthGradient;
    // Null: the defaults (a blue body, a matching arm and white gloves). The arm's material is tinted
    // as it is, so give each player its own.
    std::shared_ptr<Engine::Material> bodyMaterial;
    std::shared_ptr<Engine::Material> armMaterial;
    std::shared_ptr<Engine::Material> gloveMaterial;
    // Template paths of the hit effects (none: no effect).
    std::vector<std::string> hitParticles;
    // Null: AnimatorController().
    std::shared_ptr<const Engine::AnimatorController> animatorController;
    // The shoulder the arm starts at, in the player's space with the figure at rest: the front of the
    // chest, a little to the side of the glove that flies.
    Engine::Vector3 armOrigin{0.12f, 0.8f, 0.25f};
    float bodyRadius = 0.45f;
    float fistScale = 0.3f;
  };

  // What Build made, for wiring and tests.
  struct Player {
    Engine::GameObject* root = nullptr;
    PlayerController* controller = nullptr;
    PlayerHealth* health = nullptr;
    PlayerAnimationController* animation = nullptr;
    Engine::Animator* animator = nullptr;
    PunchBehaviour* punch = nullptr;
    Engine::SplineComputer* arm = nullptr;
    Engine::Transform* shoulder = nullptr;
    Engine::TubeGenerator* tube = nullptr;
    Engine::LineRenderer* trajectory = nullptr;
    std::shared_ptr<Models::FloatVariable> punchCharge;
    // The body's asset colour (the indicator's colour); the renderer tints its own copy.
    std::shared_ptr<Engine::Material> bodyMaterial;
  };

  // The figure's proportions: the waist's height (the legs hang from it) and the body's width.
  static constexpr float WaistHeight = 0.42f;
  static constexpr float BodyWidth = 0.8f;

  PlayerBuilder() = delete;

  static Player Build(Engine::Scene& scene, Engine::Transform* parent, const Options& options);

  // The player's state machine, shared: Idle (default, looping), Punch (holding the charge), Throw (0.37 s,
  // back to Idle), Death (final), Upgrade and "Upgrade 2" (back to Idle). Triggers: "Punch" from Idle,
  // Throw and the upgrades; "Throw" from Punch; "Death" from any state; "Upgrade" and "Upgrade 2" from
  // Idle. The Throw state sends "ThrowStart" on entry, "ThrowEnd" on exit and "ThrowHit" at 0.5.
  static std::shared_ptr<const Engine::AnimatorController> AnimatorController();
  // Red at 0, orange at 0.5, the player's blue at 1.
  static std::shared_ptr<const Engine::Gradient> DefaultHealthGradient();
  static std::shared_ptr<Engine::Material> DefaultBodyMaterial();

  // "InputController": a full-screen rectangle with the InputController, and its child
  // "RaycastCatcher", the invisible full-screen image that catches the touches (what Toggle hides).
  static InputController& BuildInput(Engine::Scene& scene, Engine::Transform& canvas,
                                     InputType type = InputType::LocalJoystick, bool multiTouch = false);

  // "PlayerInputIndicator": a full-screen rectangle with the indicator; its "Base" marker (hidden at
  // rest) holds "Fill" (the charge), "Line", "Knob" and "Arrows". Sizes in canvas units; maxDistance in
  // the canvas's world units (screen pixels for an overlay canvas).
  static PlayerInputIndicator& BuildIndicator(Engine::Scene& scene, Engine::Transform& canvas,
                                              std::shared_ptr<Models::FloatVariable> punchCharge,
                                              std::shared_ptr<Engine::Material> playerMaterial,
                                              float maxDistance = 150.0f);
};

}  // namespace CpiTemplate::Game::Scripts::Player
