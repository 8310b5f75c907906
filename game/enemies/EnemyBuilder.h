#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Color.h"
#include "engine/resources/ResourceStore.h"
#include "engine/scene3d/Material.h"

namespace CpiTemplate::Game::Scripts::Enemies {

// Builds the enemy template and the enemy indicator's objects in code. The enemy:
//   "Enemy"        EnemyBehaviour, Rigidbody (no gravity, drag), CapsuleCollider (solid: the body the
//                  fist hits, disabled while knocked down), Animator, EnemyAnimationController
//     "Model"      the figure, scaled by its look's size; the clips move it and its limbs
//       "Torso"    MeshRenderer (capsule) tinted by the difficulty's material, as are the head and arms
//       "Head", "EyeL", "EyeR"
//       "ShoulderL", "ShoulderR", "HipL", "HipR"   pivots, each with its limb ("Arm", "Leg") hanging down
//     "Sensor"     SphereCollider trigger, a little larger than the body: meets the player's collider
//                  and the "FallTrigger" volumes (it stays on while the body is disabled)
//     "Splash"     inactive: EnemySplashBehaviour (kept flat, 90° about x)
//       "Decal"    MeshRenderer (quad) with the splash material
//       "Burst"    ParticleSystem playing when the splash appears (the death and explosion particle)
//       "Coins"    ParticleSystem bursting coins on a defeat
//       "CoinText" world-space Canvas + Text "+N", with a Billboard
// Fall triggers must be placed where a knocked-back enemy enters them afresh: an enemy already
// inside one when it is hit does not fall (trigger contacts are reported when they begin).
class EnemyBuilder {
 public:
  static constexpr std::string_view TemplatePath = "Enemies/Enemy";
  static constexpr int LookCount = 6;
  // Units per second the "+N" coin text drifts toward the camera over its splash's life.
  static constexpr float CoinTextDriftSpeed = 1.0f;

  struct Settings {
    // One per difficulty (0 to 5); empty: DefaultBodyMaterials() / DefaultSplashMaterials().
    std::vector<std::shared_ptr<Engine::Material>> bodyMaterials;
    std::vector<std::shared_ptr<Engine::Material>> splashMaterials;
    // The figure's scale per look; empty: DefaultLookSizes().
    std::vector<float> lookSizes;
    float bodyRadius = 0.3f;
    float bodyHeight = 1.2f;
    float sensorRadius = 0.45f;
    float mass = 1.0f;
    // With the default knock (2.5 to 5 units/s) the enemy slides 1.2 to 2.5 units.
    float drag = 2.0f;
    float forceMultiplier = 5.0f;
    float splashSize = 1.4f;
  };

  // Builds one enemy under the parent (or as a root), inside a construction scope so that its
  // components wake once the whole tree exists. Matches ResourceStore::TemplateBuilder with Template().
  static Engine::GameObject& Build(Engine::Scene& scene, Engine::Transform* parent, const Settings& settings);
  static Engine::GameObject& Build(Engine::Scene& scene, Engine::Transform* parent) {
    return Build(scene, parent, Settings{});
  }
  // A template builder for ResourceStore::RegisterTemplate or a spawner's enemy template.
  static Engine::ResourceStore::TemplateBuilder Template(Settings settings);
  static Engine::ResourceStore::TemplateBuilder Template();

  // The enemy's state machine, shared by every enemy: Climb (default, 3 s), EndClimb, Run, Idle,
  // PushedBack, PushedFall, GetUp and Cheer (a lost level), each entered from any state by the trigger
  // of the same name. The clips move the model and swing the limbs from their pivots.
  static std::shared_ptr<const Engine::AnimatorController> AnimatorController();

  // Six looks from a calm green (difficulty 0) to a deep purple (5), and their splashes.
  static std::vector<std::shared_ptr<Engine::Material>> DefaultBodyMaterials();
  static std::vector<std::shared_ptr<Engine::Material>> DefaultSplashMaterials();
  // The figures' scales, from the smallest (difficulty 0) to the biggest (5).
  static std::vector<float> DefaultLookSizes();

  // One off-screen marker: a RectTransform with an Image and an EnemyIndicatorBehaviour.
  static Engine::GameObject& BuildIndicator(Engine::Scene& scene, Engine::Transform* parent);
  // A screen-space overlay canvas (sorting order 5) carrying the EnemyIndicatorController, whose
  // markers are built by BuildIndicator.
  static Engine::GameObject& BuildIndicatorController(Engine::Scene& scene, Engine::Transform* parent);
};

}  // namespace CpiTemplate::Game::Scripts::Enemies
