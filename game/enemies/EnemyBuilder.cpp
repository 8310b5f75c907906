/*
 * Assembles an enemy and its off-screen marker in code: objects, colliders, a figure of simple
 * meshes, clips, particles and text. Build creates the tree from the root downwards and hands the
 * finished parts to EnemySplashBehaviour and, last, EnemyBehaviour. The clips find limbs by path,
 * so the path constants, MakeController and the pivots made in Build have to agree on names. The
 * animator controller and the leg and eye materials are shared by all enemies, while body and
 * splash materials come from the settings or the defaults.
 */
#include "game/enemies/EnemyBuilder.h"

#include <iterator>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene3d/MeshFilter.h"
#include "engine/scene3d/MeshNames.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/enemies/Billboard.h"
#include "game/enemies/EnemyAnimationController.h"
#include "game/enemies/EnemyBehaviour.h"
#include "game/enemies/EnemyIndicatorBehaviour.h"
#include "game/enemies/EnemyIndicatorController.h"
#include "game/enemies/EnemySplashBehaviour.h"

namespace CpiTemplate::Game::Scripts::Enemies {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vector3;

// Both the name of the figure's object and the first step of the clip paths. The limb paths below
// spell it out again, so a new name here has to be repeated there.
constexpr std::string_view ModelPath = "Model";

// Colours of the six looks, difficulty 0 to 5.
const Color kLooks[EnemyBuilder::LookCount] = {
    {0.45f, 0.80f, 0.35f, 1.0f},  // grass green
    {0.25f, 0.70f, 0.75f, 1.0f},  // teal
    {0.95f, 0.75f, 0.20f, 1.0f},  // yellow
    {0.95f, 0.45f, 0.15f, 1.0f},  // orange
    {0.85f, 0.15f, 0.20f, 1.0f},  // red
    {0.45f, 0.15f, 0.60f, 1.0f},  // deep purple
};

// Sizes of the six looks: the harder the look, the bigger the figure (its colliders stay as they are,
// so the size is only what the player sees).
const float kLookSizes[EnemyBuilder::LookCount] = {0.86f, 0.93f, 1.0f, 1.08f, 1.16f, 1.26f};

// The limbs' pivots, under the model: shoulders and hips, each limb hanging down from its pivot.
constexpr std::string_view ArmL = "Model/ShoulderL", ArmR = "Model/ShoulderR";
constexpr std::string_view LegL = "Model/HipL", LegR = "Model/HipR";

// One animated property of one object. The path starts below the object carrying the Animator, and
// key times run from 0 to 1 whatever the clip's length in seconds.
struct Track {
  std::string_view path;
  Engine::ClipProperty property;
  std::vector<Engine::Vector3Key> keys;
};

std::shared_ptr<Engine::AnimationClip> Clip(std::string name, std::vector<Track> tracks) {
  auto clip = std::make_shared<Engine::AnimationClip>(std::move(name));
  for (Track& track : tracks)
    clip->AddTrack(std::string(track.path), track.property,
                   Engine::Vector3Curve(std::move(track.keys), Engine::CurveInterpolation::Smooth));
  return clip;
}

// A limb swinging forward and back about x between two angles (degrees; negative is forward), `cycles`
// times over the clip, starting at `from`.
std::vector<Engine::Vector3Key> Swing(float from, float to, int cycles, float spread = 0.0f) {
  // Even keys hold `from`, odd ones `to`: Swing(35, -45, 1) gives 35 at 0, -45 at 0.5 and 35 at 1.
  // The last index is even, so the swing ends where it began and can repeat without a jump.
  // `cycles` must be at least 1, since the key times are divided by it.
  std::vector<Engine::Vector3Key> keys;
  for (int i = 0; i <= cycles * 2; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(cycles * 2);
    keys.push_back({t, {i % 2 == 0 ? from : to, 0.0f, spread}});
  }
  return keys;
}

// Moves from one pose to the other over the whole clip; the pose stands still only when both are
// equal, as for the legs in Cheer.
std::vector<Engine::Vector3Key> Hold(Vector3 from, Vector3 to) {
  return {{0.0f, from}, {1.0f, to}};
}

std::shared_ptr<const Engine::AnimatorController> MakeController() {
  using R = Engine::ClipProperty;
  // Opposite limbs get the same range with `from` and `to` exchanged, which puts them half a cycle
  // apart. In Climb, six cycles over 3 seconds let each arm reach up once every half second.
  auto controller = std::make_shared<Engine::AnimatorController>("Enemy");
  // Leaning into the wall while climbing, upright at the top; hand over hand, the legs pushing.
  controller->AddState(std::string(EnemyAnimationController::ClimbTrigger), 3.0f)
      .SetClip(Clip("Climb", {{ModelPath, R::Rotation, Hold({-25.0f, 0.0f, 0.0f}, {-15.0f, 0.0f, 0.0f})},
                              {ArmL, R::Rotation, Swing(-175.0f, -135.0f, 6, -8.0f)},
                              {ArmR, R::Rotation, Swing(-135.0f, -175.0f, 6, 8.0f)},
                              {LegL, R::Rotation, Swing(-10.0f, -50.0f, 6)},
                              {LegR, R::Rotation, Swing(-50.0f, -10.0f, 6)}}));
  // Takes the model on from the -15 degrees where Climb ends and brings everything to zero. The
  // arms start at -160, between the -175 and -135 at which a full climb leaves them.
  controller->AddState(std::string(EnemyAnimationController::EndClimbTrigger), 0.3f)
      .SetClip(Clip("EndClimb", {{ModelPath, R::Rotation, Hold({-15.0f, 0.0f, 0.0f}, Vector3::Zero())},
                                 {ArmL, R::Rotation, Hold({-160.0f, 0.0f, -8.0f}, Vector3::Zero())},
                                 {ArmR, R::Rotation, Hold({-160.0f, 0.0f, 8.0f}, Vector3::Zero())},
                                 {LegL, R::Rotation, Hold({-40.0f, 0.0f, 0.0f}, Vector3::Zero())},
                                 {LegR, R::Rotation, Hold({-20.0f, 0.0f, 0.0f}, Vector3::Zero())}}));
  // A run: legs and arms swinging in opposition, a bob twice per stride, leaning in.
  controller->AddState(std::string(EnemyAnimationController::RunTrigger), 0.4f, true)
      .SetClip(
          Clip("Run", {{ModelPath,
                        R::Position,
                        {{0.0f, Vector3::Zero()},
                         {0.25f, {0.0f, 0.08f, 0.0f}},
                         {0.5f, Vector3::Zero()},
                         {0.75f, {0.0f, 0.08f, 0.0f}},
                         {1.0f, Vector3::Zero()}}},
                       {ModelPath, R::Rotation, {{0.0f, {8.0f, 0.0f, 0.0f}}, {1.0f, {8.0f, 0.0f, 0.0f}}}},
                       {ArmL, R::Rotation, Swing(35.0f, -45.0f, 1, -6.0f)},
                       {ArmR, R::Rotation, Swing(-45.0f, 35.0f, 1, 6.0f)},
                       {LegL, R::Rotation, Swing(-35.0f, 30.0f, 1)},
                       {LegR, R::Rotation, Swing(30.0f, -35.0f, 1)}}));
  controller->AddState(std::string(EnemyAnimationController::IdleTrigger), 1.2f, true)
      .SetClip(
          Clip("Idle",
               {{ModelPath,
                 R::Position,
                 {{0.0f, Vector3::Zero()}, {0.5f, {0.0f, 0.03f, 0.0f}}, {1.0f, Vector3::Zero()}}},
                {ArmL,
                 R::Rotation,
                 {{0.0f, {0.0f, 0.0f, -6.0f}}, {0.5f, {-8.0f, 0.0f, -12.0f}}, {1.0f, {0.0f, 0.0f, -6.0f}}}},
                {ArmR,
                 R::Rotation,
                 {{0.0f, {0.0f, 0.0f, 6.0f}}, {0.5f, {-8.0f, 0.0f, 12.0f}}, {1.0f, {0.0f, 0.0f, 6.0f}}}}}));
  // Knocked back: thrown backwards, arms and legs flung forward.
  controller->AddState(std::string(EnemyAnimationController::PushedBackTrigger), 0.25f)
      .SetClip(Clip("PushedBack", {{ModelPath, R::Rotation, Hold(Vector3::Zero(), {-40.0f, 0.0f, 0.0f})},
                                   {ArmL, R::Rotation, Hold(Vector3::Zero(), {-110.0f, 0.0f, -35.0f})},
                                   {ArmR, R::Rotation, Hold(Vector3::Zero(), {-110.0f, 0.0f, 35.0f})},
                                   {LegL, R::Rotation, Hold(Vector3::Zero(), {-35.0f, 0.0f, -10.0f})},
                                   {LegR, R::Rotation, Hold(Vector3::Zero(), {-25.0f, 0.0f, 10.0f})}}));
  // Lying on its back, limbs spread (held at the end of the clip).
  controller->AddState(std::string(EnemyAnimationController::PushedFallTrigger), 0.3f)
      .SetClip(Clip("PushedFall", {{ModelPath, R::Rotation, Hold({-40.0f, 0.0f, 0.0f}, {-90.0f, 0.0f, 0.0f})},
                                   {ArmL, R::Rotation, Hold({-110.0f, 0.0f, -35.0f}, {-20.0f, 0.0f, -80.0f})},
                                   {ArmR, R::Rotation, Hold({-110.0f, 0.0f, 35.0f}, {-20.0f, 0.0f, 80.0f})},
                                   {LegL, R::Rotation, Hold({-35.0f, 0.0f, -10.0f}, {0.0f, 0.0f, -25.0f})},
                                   {LegR, R::Rotation, Hold({-25.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 25.0f})}}));
  // PushedFall starts in the pose PushedBack ends in, and this clip starts where PushedFall ends,
  // except for the left leg, at -60 instead of 0. Change these poses in pairs, or the figure may
  // snap between states.
  controller->AddState(std::string(EnemyAnimationController::GetUpTrigger), 0.8f)
      .SetClip(Clip("GetUp", {{ModelPath, R::Rotation, Hold({-90.0f, 0.0f, 0.0f}, Vector3::Zero())},
                              {ArmL, R::Rotation, Hold({-20.0f, 0.0f, -80.0f}, Vector3::Zero())},
                              {ArmR, R::Rotation, Hold({-20.0f, 0.0f, 80.0f}, Vector3::Zero())},
                              {LegL, R::Rotation, Hold({-60.0f, 0.0f, -25.0f}, Vector3::Zero())},
                              {LegR, R::Rotation, Hold({0.0f, 0.0f, 25.0f}, Vector3::Zero())}}));
  // The level is lost: the enemies that are left jump and wave their arms.
  controller->AddState(std::string(EnemyAnimationController::CheerTrigger), 0.5f, true)
      .SetClip(
          Clip("Cheer", {{ModelPath,
                          R::Position,
                          {{0.0f, Vector3::Zero()}, {0.5f, {0.0f, 0.25f, 0.0f}}, {1.0f, Vector3::Zero()}}},
                         {ArmL, R::Rotation, Swing(-170.0f, -140.0f, 1, -20.0f)},
                         {ArmR, R::Rotation, Swing(-140.0f, -170.0f, 1, 20.0f)},
                         {LegL, R::Rotation, Hold({0.0f, 0.0f, -8.0f}, {0.0f, 0.0f, -8.0f})},
                         {LegR, R::Rotation, Hold({0.0f, 0.0f, 8.0f}, {0.0f, 0.0f, 8.0f})}}));
  // These transitions are the only ones made here, so a state added above has to be listed too, or
  // its trigger will not lead to it.
  for (std::string_view trigger :
       {EnemyAnimationController::ClimbTrigger, EnemyAnimationController::EndClimbTrigger,
        EnemyAnimationController::RunTrigger, EnemyAnimationController::IdleTrigger,
        EnemyAnimationController::PushedBackTrigger, EnemyAnimationController::PushedFallTrigger,
        EnemyAnimationController::GetUpTrigger, EnemyAnimationController::CheerTrigger}) {
    controller->AddAnyStateTransition(std::string(trigger), std::string(trigger));
  }
  return controller;
}

// The steady rate is zero, so the particles come from a single burst at time 0. `speed` is the
// upper limit: 3 gives start speeds from 1.5 to 3. The caller can adjust the returned system, as
// Build does for the coins.
Engine::ParticleSystem& AddBurst(GameObject& go, Color color, int count, float speed, float gravity) {
  auto& particles = go.AddComponent<Engine::ParticleSystem>();
  auto& main = particles.Main();
  main.duration = 1.0f;
  main.loop = false;
  main.startLifetime = Engine::ParticleRange(0.4f, 0.8f);
  main.startSpeed = Engine::ParticleRange(speed * 0.5f, speed);
  main.startSize = Engine::ParticleRange(0.08f, 0.16f);
  main.startColor = color;
  main.gravityModifier = gravity;
  main.simulationSpace = Engine::ParticleSimulationSpace::World;
  particles.Emission().rateOverTime = 0.0f;
  particles.Emission().bursts = {Engine::ParticleBurst{0.0f, count}};
  particles.Shape().shapeType = Engine::ParticleShapeType::Hemisphere;
  particles.Shape().radius = 0.2f;
  particles.SizeOverLifetime().enabled = true;
  return particles;
}

}  // namespace

// Built on the first call and then shared, so nothing that belongs to a single enemy can be kept
// in it.
std::shared_ptr<const Engine::AnimatorController> EnemyBuilder::AnimatorController() {
  static const std::shared_ptr<const Engine::AnimatorController> controller = MakeController();
  return controller;
}

std::vector<std::shared_ptr<Engine::Material>> EnemyBuilder::DefaultBodyMaterials() {
  std::vector<std::shared_ptr<Engine::Material>> materials;
  for (int i = 0; i < LookCount; ++i)
    materials.push_back(Engine::Material::Create("Enemy/Body" + std::to_string(i), kLooks[i]));
  return materials;
}

std::vector<float> EnemyBuilder::DefaultLookSizes() {
  return std::vector<float>(std::begin(kLookSizes), std::end(kLookSizes));
}

std::vector<std::shared_ptr<Engine::Material>> EnemyBuilder::DefaultSplashMaterials() {
  std::vector<std::shared_ptr<Engine::Material>> materials;
  for (int i = 0; i < LookCount; ++i) {
    // The body's colour at 80 percent: the green 0.45, 0.80, 0.35 becomes 0.36, 0.64, 0.28. Alpha
    // is set afterwards, so it is 0.9 whatever the multiplication made of it.
    Color c = kLooks[i] * 0.8f;
    c.a = 0.9f;
    materials.push_back(Engine::Material::Create("Enemy/Splash" + std::to_string(i), c));
  }
  return materials;
}

GameObject& EnemyBuilder::Build(Engine::Scene& scene, Engine::Transform* parent, const Settings& settings) {
  // Held until the return, so the components wake after the pointers below are set and the splash
  // is switched off.
  Engine::Scene::ConstructionScope scope(scene);
  // Copies, because both lists are moved into EnemyBehaviour at the end while the settings may
  // serve for the next enemy. An empty list is replaced by the six defaults, so front() below has
  // an element.
  auto bodyMaterials = settings.bodyMaterials.empty() ? DefaultBodyMaterials() : settings.bodyMaterials;
  auto splashMaterials =
      settings.splashMaterials.empty() ? DefaultSplashMaterials() : settings.splashMaterials;

  GameObject& root = scene.CreateGameObject("Enemy", parent);
  root.SetTag("Enemy");

  auto& body = root.AddComponent<Engine::Rigidbody>();
  body.SetMass(settings.mass);
  body.SetDrag(settings.drag);
  body.SetUseGravity(false);

  // The solid body first: the enemy takes the first collider at or below it as the one to disable.
  auto& capsule = root.AddComponent<Engine::CapsuleCollider>();
  capsule.SetRadius(settings.bodyRadius);
  capsule.SetHeight(settings.bodyHeight);
  // Half the height up, so the capsule stands on the root's origin: height 1.2 puts the centre at
  // 0.6.
  capsule.SetCenter(Vector3(0.0f, settings.bodyHeight * 0.5f, 0.0f));

  // A low-poly figure: torso, head with eyes, and arms and legs hanging from their pivots (shoulders,
  // hips) so the clips can swing them; torso, head and arms wear the look's colour, the legs are dark.
  GameObject& model = scene.CreateGameObject(std::string(ModelPath), &root.transform());
  // The figure's measures derive from these two, so it follows the collider's size; by default 0.6
  // and 1.2.
  const float width = settings.bodyRadius * 2.0f;
  const float height = settings.bodyHeight;
  // Makes one visible piece; `parent` here is the piece's own and hides Build's argument. The
  // scale sits on the piece, which has no children, so it stretches nothing else.
  auto part = [&](const char* name, Engine::Transform& parent, std::string_view mesh, Vector3 at,
                  Vector3 size, const std::shared_ptr<Engine::Material>& material) -> Engine::MeshRenderer& {
    GameObject& go = scene.CreateGameObject(name, &parent);
    go.AddComponent<Engine::MeshFilter>(mesh);
    go.transform().SetLocalPosition(at);
    go.transform().SetLocalScale(size);
    auto& renderer = go.AddComponent<Engine::MeshRenderer>();
    renderer.SetSharedMaterial(material);
    return renderer;
  };
  // Names the object after the end of its clip path: "Model/HipL" without its first six characters
  // is "HipL". The pivot goes directly under the model, so only paths one level below it resolve
  // to the right object.
  auto pivot = [&](std::string_view path, Vector3 at) -> Engine::Transform& {
    GameObject& go =
        scene.CreateGameObject(std::string(path.substr(ModelPath.size() + 1)), &model.transform());
    go.transform().SetLocalPosition(at);
    return go.transform();
  };
  // Legs and eyes look the same at each difficulty, so the first Build creates their materials and
  // later ones reuse them.
  static const std::shared_ptr<Engine::Material> legs =
      Engine::Material::Create("Enemy/Legs", Color(0.16f, 0.17f, 0.24f, 1.0f));
  static const std::shared_ptr<Engine::Material> eyes =
      Engine::Material::Create("Enemy/Eyes", Color(0.08f, 0.08f, 0.1f, 1.0f));
  const float hip = height * 0.36f;
  auto& modelRenderer = part("Torso", model.transform(), Engine::MeshNames::Capsule, Vector3(0.0f, hip, 0.0f),
                             Vector3(width, height * 0.42f, width * 0.8f), bodyMaterials.front());
  // By default the centre is at 1.08 and the radius is 0.216; the mesh is scaled by the diameter.
  const float headY = height * 0.9f, headRadius = width * 0.36f;
  part("Head", model.transform(), Engine::MeshNames::Sphere, Vector3(0.0f, headY, 0.0f),
       Vector3::One() * (headRadius * 2.0f), bodyMaterials.front());
  // Side -1 is left, at negative x. The pivot names chosen by it must match the clips' L and R
  // paths. The eyes sit toward positive z, the figure's front.
  for (float side : {-1.0f, 1.0f}) {
    part(side < 0.0f ? "EyeL" : "EyeR", model.transform(), Engine::MeshNames::Sphere,
         Vector3(side * headRadius * 0.38f, headY + headRadius * 0.12f, headRadius * 0.86f),
         Vector3(headRadius * 0.26f, headRadius * 0.34f, headRadius * 0.2f), eyes);
    // The leg's origin goes a hip's height below the pivot, to the model's ground level. The extra
    // 4 percent of the height lets it reach past the pivot: 0.48 long against a hip at 0.432.
    const float legLength = hip + height * 0.04f;
    Engine::Transform& legPivot = pivot(side < 0.0f ? LegL : LegR, Vector3(side * width * 0.22f, hip, 0.0f));
    part("Leg", legPivot, Engine::MeshNames::Capsule, Vector3(0.0f, -hip, 0.0f),
         Vector3(width * 0.3f, legLength, width * 0.3f), legs);
    const float armLength = height * 0.36f, shoulderY = height * 0.74f;
    Engine::Transform& armPivot =
        pivot(side < 0.0f ? ArmL : ArmR, Vector3(side * width * 0.6f, shoulderY, width * 0.05f));
    part("Arm", armPivot, Engine::MeshNames::Capsule, Vector3(0.0f, -armLength, 0.0f),
         Vector3(width * 0.24f, armLength + width * 0.1f, width * 0.24f), bodyMaterials.front());
  }

  GameObject& sensor = scene.CreateGameObject("Sensor", &root.transform());
  auto& sphere = sensor.AddComponent<Engine::SphereCollider>();
  sphere.SetIsTrigger(true);
  sphere.SetRadius(settings.sensorRadius);
  // Raised by its own radius, the sphere rests on the root's ground level: 0.45 spans heights 0 to
  // 0.9.
  sphere.SetCenter(Vector3(0.0f, settings.sensorRadius, 0.0f));

  // The Animator has to sit on the root, because the clip paths begin with its child "Model".
  root.AddComponent<Engine::Animator>(AnimatorController());
  root.AddComponent<EnemyAnimationController>();

  // The splash: flat on the ground under the enemy, hidden until it dies or explodes.
  GameObject& splash = scene.CreateGameObject("Splash", &root.transform());
  // Slightly raised, so the decal does not share a plane with ground at the root's height and
  // flicker against it.
  splash.transform().SetLocalPosition(Vector3(0.0f, 0.02f, 0.0f));
  auto& splashBehaviour = splash.AddComponent<EnemySplashBehaviour>();

  // The quad mesh lies in the ground plane; the splash object is turned 90° about x, so the decal
  // turns back to stay flat.
  GameObject& decal = scene.CreateGameObject("Decal", &splash.transform());
  decal.transform().SetLocalRotation(Engine::Quaternion::Euler(-90.0f, 0.0f, 0.0f));
  decal.transform().SetLocalScale(Vector3(settings.splashSize, 1.0f, settings.splashSize));
  decal.AddComponent<Engine::MeshFilter>(Engine::MeshNames::Quad);
  auto& decalRenderer = decal.AddComponent<Engine::MeshRenderer>();
  decalRenderer.SetSharedMaterial(splashMaterials.front());
  splashBehaviour.SetRenderer(&decalRenderer);

  GameObject& burst = scene.CreateGameObject("Burst", &splash.transform());
  auto& burstParticles = AddBurst(burst, Color(1.0f, 1.0f, 1.0f, 0.9f), 16, 3.0f, 0.5f);

  GameObject& coins = scene.CreateGameObject("Coins", &splash.transform());
  auto& coinParticles = AddBurst(coins, Color(1.0f, 0.82f, 0.2f, 1.0f), 0, 4.0f, 1.0f);
  // With no steady rate, no bursts and no play on awake, this system emits nothing by itself.
  // Whoever plays it has to give it a number of coins first.
  coinParticles.Main().playOnAwake = false;
  coinParticles.Emission().bursts.clear();
  splashBehaviour.SetCoinParticle(&coinParticles);

  GameObject& coinText = scene.CreateGameObjectWith<Engine::RectTransform>("CoinText", &splash.transform());
  auto& textCanvas = coinText.AddComponent<Engine::Canvas>();
  textCanvas.SetRenderMode(Engine::RenderMode::WorldSpace);
  auto* textRect = static_cast<Engine::RectTransform*>(&coinText.transform());
  textRect->SetSizeDelta(Engine::Vector2(200.0f, 60.0f));
  // Turns canvas units into world units: 200 by 60 becomes 2 by 0.6.
  textRect->SetLocalScale(Vector3(0.01f, 0.01f, 0.01f));
  // With the splash turned 90 degrees about x, its negative z points up, so the text starts 1.2
  // units above it.
  textRect->SetLocalPosition(Vector3(0.0f, 0.0f, -1.2f));
  auto& text = coinText.AddComponent<Engine::Text>();
  text.SetFontSize(48.0f);
  text.SetBold(true);
  text.SetOutline(0.3f);
  text.SetAlignment(Engine::TextAlignment::MiddleCenter);
  text.SetColor(Color(1.0f, 0.85f, 0.25f, 1.0f));
  text.SetRaycastTarget(false);
  // The coins stay readable as long as their splash lies there, rising slowly toward the camera.
  auto& coinBillboard = coinText.AddComponent<Effects::Billboard>();
  coinBillboard.SetLifetime(0.0f);
  coinBillboard.SetDriftSpeed(CoinTextDriftSpeed);
  splashBehaviour.SetCoinText(&text);
  // Has to happen while the construction scope is open, or the burst would play as soon as the
  // enemy is built.
  splash.SetActive(false);

  // Added last, when the parts it is given exist; they are passed as plain pointers into its own
  // tree.
  auto& enemy = root.AddComponent<EnemyBehaviour>();
  // This is the torso's renderer; the object named "Model" goes in through SetFigure below.
  enemy.SetModel(&modelRenderer);
  enemy.SetSplash(&decalRenderer);
  enemy.SetDifficultyMaterials(std::move(bodyMaterials));
  enemy.SetDifficultySplashMaterials(std::move(splashMaterials));
  enemy.SetFigure(&model.transform());
  enemy.SetLookSizes(settings.lookSizes.empty() ? DefaultLookSizes() : settings.lookSizes);
  enemy.SetDeathParticle(&burstParticles);
  enemy.SetExplosionParticle(&burstParticles);
  enemy.SetForceMultiplier(settings.forceMultiplier);
  return root;
}

Engine::ResourceStore::TemplateBuilder EnemyBuilder::Template(Settings settings) {
  // Captures the settings by value, since the builder may be called long after Template has
  // returned. Materials listed in them are shared by all enemies it builds, because copying the
  // lists copies only pointers.
  return [settings](Engine::Scene& scene, Engine::Transform* parent) -> GameObject& {
    return Build(scene, parent, settings);
  };
}

Engine::ResourceStore::TemplateBuilder EnemyBuilder::Template() {
  return Template(Settings{});
}

// The marker is a plain image until EnemyIndicatorBehaviour::Init gives it a camera and an enemy.
// Raycasts are off so it takes no touches.
GameObject& EnemyBuilder::BuildIndicator(Engine::Scene& scene, Engine::Transform* parent) {
  Engine::Scene::ConstructionScope scope(scene);
  GameObject& go = scene.CreateGameObjectWith<Engine::RectTransform>("EnemyIndicator", parent);
  auto* rect = static_cast<Engine::RectTransform*>(&go.transform());
  rect->SetSizeDelta(Engine::Vector2(90.0f, 90.0f));
  auto& image = go.AddComponent<Engine::Image>();
  image.SetSprite("EnemyIndicator");
  image.SetColor(Color(0.95f, 0.25f, 0.2f, 0.9f));
  image.SetRaycastTarget(false);
  go.AddComponent<EnemyIndicatorBehaviour>();
  return go;
}

GameObject& EnemyBuilder::BuildIndicatorController(Engine::Scene& scene, Engine::Transform* parent) {
  Engine::Scene::ConstructionScope scope(scene);
  GameObject& go = scene.CreateGameObjectWith<Engine::RectTransform>("EnemyIndicatorCanvas", parent);
  auto& canvas = go.AddComponent<Engine::Canvas>();
  // Overlay mode fits how the markers move: EnemyIndicatorBehaviour writes screen coordinates
  // straight into their position, which needs a canvas that shares them.
  canvas.SetRenderMode(Engine::RenderMode::ScreenSpaceOverlay);
  canvas.SetSortingOrder(5);
  auto& controller = go.AddComponent<EnemyIndicatorController>();
  controller.SetIndicator(
      [](Engine::Scene& s, Engine::Transform* p) -> GameObject& { return BuildIndicator(s, p); });
  return go;
}

}  // namespace CpiTemplate::Game::Scripts::Enemies
