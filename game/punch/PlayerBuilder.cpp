/*
 * Assembles the player, the touch input and the aiming marker as object trees, and wires their
 * components together by pointer. Build works from the figure outward: model and animator, arm
 * spline, fist, trajectory line, upgrade effects, then the root's components, which need the
 * earlier parts. The state machine drives the model's children by name, so the names used in the
 * clips and in Build must agree. One punch charge value is handed to the fist and the controller
 * and returned, so that the indicator can be given the same one.
 */
#include "game/punch/PlayerBuilder.h"

#include <utility>

#include "engine/anim/AnimationClip.h"
#include "engine/math/Color.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene3d/Material.h"
#include "engine/scene3d/MeshFilter.h"
#include "engine/scene3d/MeshNames.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/spline/SplineFollower.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "game/input/InputController.h"
#include "game/player/AnimationMessageSender.h"
#include "game/player/PlayerAnimationController.h"
#include "game/player/PlayerHealth.h"
#include "game/punch/PlayerController.h"
#include "game/punch/PlayerInputIndicator.h"
#include "game/punch/PunchBehaviour.h"
#include "game/punch/ShoulderAnchor.h"

namespace CpiTemplate::Game::Scripts::Player {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::UiBuilder;
using Engine::Vector2;
using Engine::Vector3;

// Shared by the default body and arm, the charge particles and the full end of the health
// gradient, so that a player at full health is tinted with the colour its default materials
// already have.
const Color kPlayerBlue{0.25f, 0.55f, 1.0f, 1.0f};

// One animated property of one object. The path leads from the object with the Animator down
// through child names, such as "Torso/GloveL".
struct Track {
  std::string_view path;  // "" is the model itself
  Engine::ClipProperty property;
  std::vector<Engine::Vector3Key> keys;
};

// Takes the tracks by value so that it can move their keys into the curves. The path is copied
// into a string, because the track only holds a view of it.
std::shared_ptr<Engine::AnimationClip> Clip(std::string name, std::vector<Track> tracks) {
  auto clip = std::make_shared<Engine::AnimationClip>(std::move(name));
  for (Track& track : tracks)
    clip->AddTrack(std::string(track.path), track.property,
                   Engine::Vector3Curve(std::move(track.keys), Engine::CurveInterpolation::Smooth));
  return clip;
}

// Two keys, one at each end of the clip. Equal arguments give a still pose, as for the hips in
// Idle, and different ones a single move from the first to the second.
std::vector<Engine::Vector3Key> Hold(Vector3 from, Vector3 to) {
  return {{0.0f, from}, {1.0f, to}};
}

// Builds the states first and then the transitions that name them. Apart from Idle, each state has
// the same name as the trigger that leads to it, so one string serves as both. Key times run from
// 0 to 1 in each clip, while the length comes from AddState.
std::shared_ptr<const Engine::AnimatorController> MakeController() {
  using R = Engine::ClipProperty;
  using Models::AnimationMessage;
  const std::string punch(PlayerAnimationController::PunchTrigger);
  const std::string throwState(PlayerAnimationController::ThrowTrigger);
  const std::string death(PlayerAnimationController::DeathTrigger);
  const std::string scale(PlayerAnimationController::ScaleUpgradeTrigger);
  const std::string length(PlayerAnimationController::LengthUpgradeTrigger);
  const std::string win(PlayerAnimationController::WinTrigger);
  const Vector3 zero = Vector3::Zero();
  // A boxer's stance: the left foot forward, the right back.
  const Vector3 front{-14.0f, 0.0f, 0.0f}, back{12.0f, 0.0f, 0.0f};

  auto controller = std::make_shared<Engine::AnimatorController>("Player");
  // The first and last keys of the moving tracks are equal, so the loop closes without a jump. The
  // hips stand at half the stance, -7 and 6 degrees, which is where Punch picks them up and where
  // Throw and Death expect or leave them.
  controller->AddState("Idle", 2.0f, true)
      .SetClip(Clip("Idle",
                    {{"", R::Position, {{0.0f, zero}, {0.5f, {0.0f, 0.04f, 0.0f}}, {1.0f, zero}}},
                     {"Torso", R::Rotation, {{0.0f, zero}, {0.5f, {0.0f, 0.0f, 2.5f}}, {1.0f, zero}}},
                     {"Torso/GloveL", R::Position, {{0.0f, zero}, {0.5f, {0.0f, 0.06f, 0.0f}}, {1.0f, zero}}},
                     {"HipL", R::Rotation, Hold(front * 0.5f, front * 0.5f)},
                     {"HipR", R::Rotation, Hold(back * 0.5f, back * 0.5f)}}));
  // Pulled back like a slingshot while charging, the guard up.
  controller->AddState(punch, 0.5f)
      .SetClip(Clip("Punch", {{"Torso", R::Rotation, Hold(zero, {-12.0f, 0.0f, 0.0f})},
                              {"Torso/GloveL", R::Position, Hold(zero, {0.08f, 0.16f, 0.08f})},
                              {"HipL", R::Rotation, Hold(front * 0.5f, front)},
                              {"HipR", R::Rotation, Hold(back * 0.5f, back)}}));
  // The first keys repeat the last pose of Punch: torso at -12, the left glove at the same offset,
  // hips at full stance. The last keys repeat the start of Idle. Changing an end pose in one of
  // these clips means changing its neighbour too, or the figure jumps at the transition. At 0.3
  // the hips overshoot to 1.6 times the stance, -22.4 and 19.2 degrees.
  controller->AddState(throwState, 0.37f)
      .SetClip(Clip(
          "Throw",
          {{"Torso", R::Rotation, {{0.0f, {-12.0f, 0.0f, 0.0f}}, {0.3f, {10.0f, 0.0f, 0.0f}}, {1.0f, zero}}},
           {"Torso/GloveL",
            R::Position,
            {{0.0f, {0.08f, 0.16f, 0.08f}}, {0.3f, {0.04f, 0.1f, -0.08f}}, {1.0f, zero}}},
           {"HipL", R::Rotation, {{0.0f, front}, {0.3f, front * 1.6f}, {1.0f, front * 0.5f}}},
           {"HipR", R::Rotation, {{0.0f, back}, {0.3f, back * 1.6f}, {1.0f, back * 0.5f}}}}))
      .AddBehaviour<AnimationMessageSender>(std::vector<AnimationMessage>{AnimationMessage("ThrowHit", 0.5f)},
                                            std::string("ThrowStart"), std::string("ThrowEnd"));
  // Knocked flat on its back, the legs kicking up.
  controller->AddState(death, 0.8f)
      .SetClip(Clip("Death", {{"", R::Rotation, Hold(zero, {-80.0f, 0.0f, 0.0f})},
                              {"HipL", R::Rotation, Hold(front * 0.5f, {-35.0f, 0.0f, -10.0f})},
                              {"HipR", R::Rotation, Hold(back * 0.5f, {-20.0f, 0.0f, 10.0f})},
                              {"Torso/GloveL", R::Position, Hold(zero, {-0.2f, 0.3f, 0.0f})},
                              {"Torso/GloveR", R::Position, Hold(zero, {0.2f, 0.3f, 0.0f})}}));
  // Swells evenly to 1.2 and returns to 1, so the model is back at its normal size when Idle takes
  // over.
  controller->AddState(scale, 0.6f)
      .SetClip(Clip(
          "Upgrade",
          {{"", R::Scale, {{0.0f, Vector3::One()}, {0.4f, {1.2f, 1.2f, 1.2f}}, {1.0f, Vector3::One()}}}}));
  // The same pulse as the other upgrade but stretched: 1.25 tall and only 0.9 wide.
  controller->AddState(length, 0.6f)
      .SetClip(Clip(
          "Upgrade 2",
          {{"", R::Scale, {{0.0f, Vector3::One()}, {0.4f, {0.9f, 1.25f, 0.9f}}, {1.0f, Vector3::One()}}}}));
  // The level won: hops with both gloves raised.
  controller->AddState(win, 0.6f, true)
      .SetClip(
          Clip("Win", {{"", R::Position, {{0.0f, zero}, {0.5f, {0.0f, 0.3f, 0.0f}}, {1.0f, zero}}},
                       {"Torso/GloveL", R::Position, Hold({-0.05f, 0.55f, -0.1f}, {-0.05f, 0.55f, -0.1f})},
                       {"Torso/GloveR", R::Position, Hold({0.05f, 0.55f, -0.1f}, {0.05f, 0.55f, -0.1f})},
                       {"HipL", R::Rotation, {{0.0f, zero}, {0.5f, {-20.0f, 0.0f, -6.0f}}, {1.0f, zero}}},
                       {"HipR", R::Rotation, {{0.0f, zero}, {0.5f, {-20.0f, 0.0f, 6.0f}}, {1.0f, zero}}}}));

  // A new charge may cut short the follow-through of a throw or an upgrade pulse, so the player
  // need not wait for them. Punch itself is left out, and so are the death and win states.
  for (const std::string& from : {std::string("Idle"), throwState, scale, length})
    controller->AddTransition(from, punch, punch);
  // The charge pose is held until the throw trigger comes, however long the player aims.
  controller->AddTransition(punch, throwState, throwState);
  // Goes back without waiting for a trigger, at the end of the clip. The two upgrade states return
  // in the same way.
  controller->AddTransition(throwState, "Idle", "", 1.0f);
  // Upgrades start from Idle alone, so a pulse does not interrupt a charge or a throw.
  controller->AddTransition("Idle", scale, scale);
  controller->AddTransition("Idle", length, length);
  controller->AddTransition(scale, "Idle", "", 1.0f);
  controller->AddTransition(length, "Idle", "", 1.0f);
  // Death can come in the middle of a charge or a throw, hence the transition from any state. No
  // transition in this list leads out of it by name.
  controller->AddAnyStateTransition(death, death);
  // Death is missing from the sources on purpose: a dead player must not get up and hop. Win is
  // missing too, as it already loops.
  for (const std::string& from : {std::string("Idle"), punch, throwState, scale, length})
    controller->AddTransition(from, win, win);
  return controller;
}

// Position and scale are in the parent's space. The material is set as the shared one, so objects
// given the same pointer refer to one material.
GameObject& MeshChild(Engine::Scene& scene, Engine::Transform& parent, std::string name,
                      std::string_view mesh, Vector3 position, Vector3 scale,
                      std::shared_ptr<Engine::Material> material) {
  GameObject& go = scene.CreateGameObject(std::move(name), &parent);
  go.transform().SetLocalPosition(position);
  go.transform().SetLocalScale(scale);
  go.AddComponent<Engine::MeshFilter>(mesh);
  go.AddComponent<Engine::MeshRenderer>().SetSharedMaterial(std::move(material));
  return go;
}

// Makes either a steady stream, 40 particles a second, or a one-shot burst at time 0. A call with
// loop false and burst 0 would emit nothing, as the rate is 0 and no burst is set. Nothing plays
// until it is told to, because playOnAwake is off.
Engine::ParticleSystem& Particle(Engine::Scene& scene, Engine::Transform& parent, std::string name,
                                 Color color, bool loop, int burst) {
  GameObject& go = scene.CreateGameObject(std::move(name), &parent);
  auto& particle = go.AddComponent<Engine::ParticleSystem>();
  auto& main = particle.Main();
  main.loop = loop;
  main.playOnAwake = false;
  main.duration = loop ? 1.0f : 0.6f;
  main.startLifetime = Engine::ParticleRange(0.3f, 0.6f);
  main.startSpeed = Engine::ParticleRange(0.5f, 2.0f);
  main.startSize = Engine::ParticleRange(0.05f, 0.12f);
  main.startColor = color;
  // World space leaves the emitted particles where they were born, so a moving fist draws a trail
  // instead of carrying its particles along.
  main.simulationSpace = Engine::ParticleSimulationSpace::World;
  auto& emission = particle.Emission();
  emission.rateOverTime = loop ? 40.0f : 0.0f;
  if (burst > 0) emission.bursts = {Engine::ParticleBurst{0.0f, burst}};
  particle.Shape().shapeType = Engine::ParticleShapeType::Sphere;
  particle.Shape().radius = 0.2f;
  return particle;
}

}  // namespace

// Built on the first call and then handed out to each caller. It is const because players share
// the one object.
std::shared_ptr<const Engine::AnimatorController> PlayerBuilder::AnimatorController() {
  static const std::shared_ptr<const Engine::AnimatorController> controller = MakeController();
  return controller;
}

std::shared_ptr<const Engine::Gradient> PlayerBuilder::DefaultHealthGradient() {
  static const std::shared_ptr<const Engine::Gradient> gradient = [] {
    auto g = std::make_shared<Engine::Gradient>();
    // The alpha keys are 1 at both ends, so health changes the hue and never makes the player
    // transparent.
    g->SetKeys({{Color(0.9f, 0.15f, 0.15f, 1.0f), 0.0f},
                {Color(1.0f, 0.6f, 0.15f, 1.0f), 0.5f},
                {kPlayerBlue, 1.0f}},
               {{1.0f, 0.0f}, {1.0f, 1.0f}});
    return g;
  }();
  return gradient;
}

// One material for all players that bring none of their own, and not const: changing it directly
// would reach each of them. The arm differs, with a new default made on each Build.
std::shared_ptr<Engine::Material> PlayerBuilder::DefaultBodyMaterial() {
  static const std::shared_ptr<Engine::Material> material =
      Engine::Material::Create("Player/Body", kPlayerBlue);
  return material;
}

// The pointers in the result refer to objects that live in the scene, so they are good only as
// long as those objects are. The scope covers the whole method: the particle and component
// settings below are made before the components wake.
PlayerBuilder::Player PlayerBuilder::Build(Engine::Scene& scene, Engine::Transform* parent,
                                           const Options& options) {
  Engine::Scene::ConstructionScope scope(scene);
  Player made;
  // Fist and controller receive this same object further down. Pass the returned pointer to
  // BuildIndicator when the options held none, or the marker will watch a different value.
  made.punchCharge = options.punchCharge ? options.punchCharge : Models::FloatVariable::Create();
  made.bodyMaterial = options.bodyMaterial ? options.bodyMaterial : DefaultBodyMaterial();
  // Made anew for each player because PlayerHealth is given this very material to tint. A shared
  // default would recolour the arms of all players at once.
  auto armMaterial =
      options.armMaterial ? options.armMaterial : Engine::Material::Create("Player/Arm", kPlayerBlue);
  // One material serves both gloves and the flying fist, so they match when one takes the place of
  // the other.
  auto gloveMaterial = options.gloveMaterial ? options.gloveMaterial
                                             : Engine::Material::Create("Player/Glove", Color::White());

  GameObject& root = scene.CreateGameObject("Player", parent);
  root.SetTag("Player");
  made.root = &root;
  Engine::Transform& rootTransform = root.transform();

  // ---- The figure and its animation: legs hanging from the hips, and a torso that carries the body
  // (tinted by the health), the head, the gloves and the shoulder the arm starts at.
  GameObject& model = scene.CreateGameObject("Model", &rootTransform);
  // The Animator sits on the model and not on the root, so the clip paths start here. Bobbing,
  // falling over and the upgrade pulses leave the root, its collider and the arm's parent unmoved.
  made.animator = &model.AddComponent<Engine::Animator>(
      options.animatorController ? options.animatorController : AnimatorController());
  // Head and leg materials are created once and shared by all players, as nothing here tints them.
  static const std::shared_ptr<Engine::Material> skin =
      Engine::Material::Create("Player/Head", Engine::Color(1.0f, 0.84f, 0.68f, 1.0f));
  static const std::shared_ptr<Engine::Material> legs =
      Engine::Material::Create("Player/Legs", Engine::Color(0.16f, 0.18f, 0.3f, 1.0f));
  // The torso turns about the shoulder, so leaning into a punch never moves where the arm starts (a
  // fist that moved with the lean could leave an enemy's body and touch it again).
  GameObject& torso = scene.CreateGameObject("Torso", &model.transform());
  // The torso's children are written as positions in the model's space minus this pivot, since the
  // torso's origin lies at the shoulder. With the default pivot (0.12, 0.8, 0.25) the head at (0,
  // 1.22, 0) becomes (-0.12, 0.42, -0.25). Moving armOrigin therefore moves the turning point, not
  // the body or the head.
  const Vector3 pivot = options.armOrigin;
  torso.transform().SetLocalPosition(pivot);
  GameObject& body = MeshChild(scene, torso.transform(), "Body", Engine::MeshNames::Capsule,
                               Vector3(0.0f, WaistHeight - 0.06f, 0.0f) - pivot,
                               {BodyWidth, 0.62f, BodyWidth * 0.92f}, made.bodyMaterial);
  MeshChild(scene, torso.transform(), "Head", Engine::MeshNames::Sphere,
            Vector3(0.0f, WaistHeight + 0.8f, 0.0f) - pivot, Vector3::One() * 0.48f, skin);
  // Using the pivot's own height makes the y offset 0, so both gloves stay level with the shoulder
  // whatever armOrigin is. By default the left one lands at (-0.52, 0, -0.05) and the right one at
  // (0.28, 0, -0.05).
  GameObject& gloveL =
      MeshChild(scene, torso.transform(), "GloveL", Engine::MeshNames::Sphere,
                Vector3(-0.4f, pivot.y, 0.2f) - pivot, Vector3::One() * options.fistScale, gloveMaterial);
  GameObject& gloveR =
      MeshChild(scene, torso.transform(), "GloveR", Engine::MeshNames::Sphere,
                Vector3(0.4f, pivot.y, 0.2f) - pivot, Vector3::One() * options.fistScale, gloveMaterial);
  // Left at the torso's origin, which is the pivot itself. The torso's lean therefore does not
  // shift it, while moves of the whole model do.
  GameObject& shoulder = scene.CreateGameObject("Shoulder", &torso.transform());
  for (float side : {-1.0f, 1.0f}) {
    // The clips look these two up as "HipL" and "HipR", directly under the model.
    GameObject& hip = scene.CreateGameObject(side < 0.0f ? "HipL" : "HipR", &model.transform());
    hip.transform().SetLocalPosition({side * 0.17f, WaistHeight, 0.0f});
    // The leg is placed a waist's height below its hip, which brings its origin back to the
    // model's y of 0. Because it hangs from the hip, turning the hip swings the whole leg.
    MeshChild(scene, hip.transform(), "Leg", Engine::MeshNames::Capsule, {0.0f, -WaistHeight, 0.0f},
              {0.26f, WaistHeight + 0.06f, 0.26f}, legs);
  }

  // ---- The arm: a spline from the shoulder, drawn as a tube. It stays beside the model (the clips
  // never turn where it punches) and follows the shoulder wherever they carry it.
  GameObject& arm = scene.CreateGameObject("Arm", &rootTransform);
  // The arm belongs to the root and not to the torso, so its rest position is armOrigin itself,
  // without subtracting the pivot.
  arm.transform().SetLocalPosition(options.armOrigin);
  arm.AddComponent<ShoulderAnchor>().SetShoulder(&shoulder.transform());
  made.shoulder = &shoulder.transform();
  // Point 0 is the start, 1 the middle and 2 the tip. SetArm is given 1 and 2 below, so the count
  // and order here must stay in step with that call. With all three at zero the arm has no length.
  made.arm = &arm.AddComponent<Engine::SplineComputer>(
      std::initializer_list<Vector3>{Vector3::Zero(), Vector3::Zero(), Vector3::Zero()});
  arm.AddComponent<Engine::MeshFilter>();
  made.tube = &arm.AddComponent<Engine::TubeGenerator>(made.arm);
  made.tube->SetSides(10);
  made.tube->SetSegments(24);
  arm.AddComponent<Engine::MeshRenderer>().SetSharedMaterial(armMaterial);

  // ---- The fist, riding the arm.
  GameObject& fist = scene.CreateGameObject("Fist", &rootTransform);
  // The scale lies on the fist object and its model keeps scale one, so the fist comes out as
  // large as the gloves, which use the same fistScale.
  fist.transform().SetLocalScale(Vector3::One() * options.fistScale);
  fist.AddComponent<Engine::SplineFollower>(made.arm);
  fist.AddComponent<Engine::SphereCollider>().SetRadius(0.5f);
  auto& fistBody = fist.AddComponent<Engine::Rigidbody>();
  // The spline follower decides where the fist is. A body moved by forces or gravity would drift
  // off the arm.
  fistBody.SetIsKinematic(true);
  fistBody.SetUseGravity(false);
  made.punch = &fist.AddComponent<PunchBehaviour>();
  GameObject& fistModel = MeshChild(scene, fist.transform(), "Model", Engine::MeshNames::Sphere,
                                    Vector3::Zero(), Vector3::One(), gloveMaterial);
  Engine::ParticleSystem& travel =
      Particle(scene, fist.transform(), "TravelParticle", Color::White(), true, 0);
  Engine::ParticleSystem& charge = Particle(scene, fist.transform(), "ChargeParticle", kPlayerBlue, true, 0);
  // Turns back on what Particle switched off. With the object inactive nothing shows yet, and
  // activating it is enough to start the stream. Both settings must be made inside the scope,
  // before the system wakes.
  charge.Main().playOnAwake = true;
  charge.gameObject().SetActive(false);
  made.punch->SetModel(&fistModel);
  made.punch->SetParticles(&travel, &charge);
  made.punch->SetHitParticles(options.hitParticles);
  made.punch->SetPunchCharge(made.punchCharge);
  made.punch->SetPlayerGloves({&gloveL.transform(), &gloveR.transform()});

  // ---- The trajectory line.
  GameObject& trajectory = scene.CreateGameObject("Trajectory", &rootTransform);
  // Zero or a negative count becomes one point. Without the check, the cast would turn -1 into an
  // enormous size.
  made.trajectory = &trajectory.AddComponent<Engine::LineRenderer>(
      static_cast<size_t>(options.trajectoryPoints > 0 ? options.trajectoryPoints : 1));
  made.trajectory->SetWidth(0.04f);
  made.trajectory->SetColor(Color(1.0f, 1.0f, 1.0f, 0.6f));
  made.trajectory->SetEnabled(false);

  // ---- Upgrade effects.
  Engine::ParticleSystem& lengthParticle =
      Particle(scene, rootTransform, "LengthParticle", Color(0.3f, 0.9f, 1.0f, 1.0f), false, 25);
  Engine::ParticleSystem& scaleParticle =
      Particle(scene, rootTransform, "ScaleParticle", Color(1.0f, 0.85f, 0.3f, 1.0f), false, 25);
  // The three upgrade bursts hang from the root, so the scale pulse of the model does not stretch
  // them.
  Engine::ParticleSystem& incomeParticle =
      Particle(scene, rootTransform, "IncomeParticle", Color(0.4f, 1.0f, 0.4f, 1.0f), false, 25);

  // ---- The root's components.
  auto& sensor = root.AddComponent<Engine::SphereCollider>();
  // A trigger reports contact without pushing anything away. Centre 0.6 and the default radius
  // 0.45 make it reach from 0.15 to 1.05 in height.
  sensor.SetIsTrigger(true);
  sensor.SetRadius(options.bodyRadius);
  sensor.SetCenter(Vector3(0.0f, 0.6f, 0.0f));

  made.health = &root.AddComponent<PlayerHealth>();
  made.health->SetLevelsData(options.levelsData);
  // The default gradient is held by a static inside DefaultHealthGradient, so the object referred
  // to here does not go away with the temporary pointer.
  made.health->SetGradient(options.healthGradient ? *options.healthGradient : *DefaultHealthGradient());
  made.health->SetRenderer(body.GetComponent<Engine::MeshRenderer>(), {0});
  made.health->SetArmMaterial(armMaterial);

  made.animation = &root.AddComponent<PlayerAnimationController>();
  made.animation->SetAnimator(made.animator);
  // All three pointers have the same type, so a swapped pair would still compile. The order is
  // length, scale, income.
  made.animation->SetParticles(&lengthParticle, &scaleParticle, &incomeParticle);

  // The controller looks up the health and the animation with GetComponent on its own object,
  // which is why they must sit on the root and are not passed in here.
  made.controller = &root.AddComponent<PlayerController>();
  made.controller->SetCurveMode(options.curveMode);
  // Middle and tip, as indices into the three spline points created above.
  made.controller->SetArm(made.arm, 1, 2);
  made.controller->SetShapeExtrusion(made.tube);
  made.controller->SetPunch(made.punch);
  made.controller->SetLineRenderer(made.trajectory);
  made.controller->SetPunchChargeValue(made.punchCharge);
  return made;
}

// The catcher is a separate child, so it can be hidden while the InputController on the parent
// stays active.
InputController& PlayerBuilder::BuildInput(Engine::Scene& scene, Engine::Transform& canvas, InputType type,
                                           bool multiTouch) {
  Engine::Scene::ConstructionScope scope(scene);
  Engine::RectTransform& rect = UiBuilder::FullScreen(scene, "InputController", &canvas);
  auto& input = rect.gameObject().AddComponent<InputController>();
  Engine::RectTransform& catcherRect = UiBuilder::FullScreen(scene, "RaycastCatcher", &rect);
  auto& catcher = catcherRect.gameObject().AddComponent<Engine::Image>();
  // Fully transparent, so it covers the screen without being seen. It must stay a raycast target,
  // or there would be nothing for a touch to land on.
  catcher.SetColor(Color(0.0f, 0.0f, 0.0f, 0.0f));
  catcher.SetRaycastTarget(true);
  input.SetRaycastCatcher(&catcher);
  input.SetInputType(type);
  input.SetMultiTouchEnabled(multiTouch);
  return input;
}

// Build the marker with the punchCharge that the player uses; the fill and the charge meet only
// through that object. The parts all hang from the base, so moving or hiding the base takes them
// along.
PlayerInputIndicator& PlayerBuilder::BuildIndicator(Engine::Scene& scene, Engine::Transform& canvas,
                                                    std::shared_ptr<Models::FloatVariable> punchCharge,
                                                    std::shared_ptr<Engine::Material> playerMaterial,
                                                    float maxDistance) {
  Engine::Scene::ConstructionScope scope(scene);
  Engine::RectTransform& rect = UiBuilder::FullScreen(scene, "PlayerInputIndicator", &canvas);
  auto& indicator = rect.gameObject().AddComponent<PlayerInputIndicator>();

  Engine::RectTransform& base = UiBuilder::Element(scene, "Base", &rect, {90.0f, 90.0f});
  UiBuilder::Picture(base, Color(1.0f, 1.0f, 1.0f, 0.35f), "AimBaseCircle");

  Engine::RectTransform& fill = UiBuilder::Element(scene, "Fill", &base, {90.0f, 90.0f});
  Engine::Image& fillImage = UiBuilder::Picture(fill, Color(1.0f, 1.0f, 1.0f, 0.8f), "AimFillCircle");
  // Starts as an empty ring: the amount runs from 0 to 1 around the full circle.
  fillImage.SetType(Engine::ImageType::Filled);
  fillImage.SetFillMethod(Engine::FillMethod::Radial360);
  fillImage.SetFillAmount(0.0f);

  // Grows from the marker's centre toward the knob through its height.
  Engine::RectTransform& line = UiBuilder::Element(scene, "Line", &base, {12.0f, 12.0f});
  // With the pivot at the bottom edge, added height extends one way only. A height of 60 reaches
  // 60 units from the centre, where a central pivot would give 30 on both sides.
  line.SetPivot(Vector2(0.5f, 0.0f));
  // Replaces the height of 12 given at creation, so no stub of a line shows before the first drag.
  line.SetSizeDelta(Vector2(12.0f, 0.0f));
  UiBuilder::Picture(line, Color(1.0f, 1.0f, 1.0f, 0.6f));

  Engine::RectTransform& knob = UiBuilder::Element(scene, "Knob", &base, {50.0f, 50.0f});
  UiBuilder::Picture(knob, Color(1.0f, 1.0f, 1.0f, 0.9f), "AimKnobDot");

  // A bar across the marker: swipe left or right.
  Engine::RectTransform& arrows = UiBuilder::Element(scene, "Arrows", &base, {160.0f, 8.0f});
  UiBuilder::Picture(arrows, Color(1.0f, 1.0f, 1.0f, 0.5f));
  arrows.gameObject().SetActive(false);

  indicator.SetBase(&base);
  indicator.SetMiniIndicator(&knob);
  indicator.SetLine(&line);
  indicator.SetFillImage(&fillImage);
  indicator.SetArrows(&arrows.gameObject());
  indicator.SetMaxDistance(maxDistance);
  // Both shared pointers are parameters taken by value and not used again, so they are moved.
  indicator.SetPunchCharge(std::move(punchCharge));
  indicator.SetPlayerMaterial(std::move(playerMaterial));
  return indicator;
}

}  // namespace CpiTemplate::Game::Scripts::Player
