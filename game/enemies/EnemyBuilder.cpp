#include "game/enemies/EnemyBuilder.h"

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

std::shared_ptr<Engine::AnimationClip> Clip(
    std::string name, Engine::ClipProperty property, std::vector<Engine::Vector3Key> keys,
    Engine::CurveInterpolation interpolation = Engine::CurveInterpolation::Smooth) {
  auto clip = std::make_shared<Engine::AnimationClip>(std::move(name));
  clip->AddTrack(std::string(ModelPath), property, Engine::Vector3Curve(std::move(keys), interpolation));
  return clip;
}

std::shared_ptr<const Engine::AnimatorController> MakeController() {
  using Engine::ClipProperty;
  auto controller = std::make_shared<Engine::AnimatorController>("Enemy");
  // Leaning into the wall while climbing, upright at the top.
  controller->AddState(std::string(EnemyAnimationController::ClimbTrigger), 3.0f)
      .SetClip(Clip("Climb", ClipProperty::Rotation,
                    {{0.0f, {-25.0f, 0.0f, 0.0f}}, {1.0f, {-15.0f, 0.0f, 0.0f}}}));
  controller->AddState(std::string(EnemyAnimationController::EndClimbTrigger), 0.3f)
      .SetClip(Clip("EndClimb", ClipProperty::Rotation,
                    {{0.0f, {-15.0f, 0.0f, 0.0f}}, {1.0f, {0.0f, 0.0f, 0.0f}}}));
  controller->AddState(std::string(EnemyAnimationController::RunTrigger), 0.4f, true)
      .SetClip(Clip("Run", ClipProperty::Position,
                    {{0.0f, {0.0f, 0.0f, 0.0f}}, {0.5f, {0.0f, 0.1f, 0.0f}}, {1.0f, {0.0f, 0.0f, 0.0f}}}));
  controller->AddState(std::string(EnemyAnimationController::IdleTrigger), 1.2f, true)
      .SetClip(Clip("Idle", ClipProperty::Scale,
                    {{0.0f, {1.0f, 1.0f, 1.0f}}, {0.5f, {1.04f, 0.96f, 1.04f}}, {1.0f, {1.0f, 1.0f, 1.0f}}}));
  controller->AddState(std::string(EnemyAnimationController::PushedBackTrigger), 0.25f)
      .SetClip(Clip("PushedBack", ClipProperty::Rotation,
                    {{0.0f, {0.0f, 0.0f, 0.0f}}, {1.0f, {-40.0f, 0.0f, 0.0f}}}));
  // Lying on its back (held at the end of the clip).
  controller->AddState(std::string(EnemyAnimationController::PushedFallTrigger), 0.3f)
      .SetClip(Clip("PushedFall", ClipProperty::Rotation,
                    {{0.0f, {-40.0f, 0.0f, 0.0f}}, {1.0f, {-90.0f, 0.0f, 0.0f}}}));
  controller->AddState(std::string(EnemyAnimationController::GetUpTrigger), 0.8f)
      .SetClip(
          Clip("GetUp", ClipProperty::Rotation, {{0.0f, {-90.0f, 0.0f, 0.0f}}, {1.0f, {0.0f, 0.0f, 0.0f}}}));
  for (std::string_view trigger :
       {EnemyAnimationController::ClimbTrigger, EnemyAnimationController::EndClimbTrigger,
        EnemyAnimationController::RunTrigger, EnemyAnimationController::IdleTrigger,
        EnemyAnimationController::PushedBackTrigger, EnemyAnimationController::PushedFallTrigger,
        EnemyAnimationController::GetUpTrigger}) {
    controller->AddAnyStateTransition(std::string(trigger), std::string(trigger));
  }
  return controller;
}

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

std::vector<std::shared_ptr<Engine::Material>> EnemyBuilder::DefaultSplashMaterials() {
  std::vector<std::shared_ptr<Engine::Material>> materials;
  for (int i = 0; i < LookCount; ++i) {
    Color c = kLooks[i] * 0.8f;
    c.a = 0.9f;
    materials.push_back(Engine::Material::Create("Enemy/Splash" + std::to_string(i), c));
  }
  return materials;
}

GameObject& EnemyBuilder::Build(Engine::Scene& scene, Engine::Transform* parent, const Settings& settings) {
  Engine::Scene::ConstructionScope scope(scene);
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
  capsule.SetCenter(Vector3(0.0f, settings.bodyHeight * 0.5f, 0.0f));

  // A low-poly figure the clips move as one: torso, head and arms in the look's colour, dark legs.
  GameObject& model = scene.CreateGameObject(std::string(ModelPath), &root.transform());
  const float width = settings.bodyRadius * 2.0f;
  const float height = settings.bodyHeight;
  auto part = [&](const char* name, std::string_view mesh, Vector3 at, Vector3 size,
                  const std::shared_ptr<Engine::Material>& material) -> Engine::MeshRenderer& {
    GameObject& go = scene.CreateGameObject(name, &model.transform());
    go.AddComponent<Engine::MeshFilter>(mesh);
    go.transform().SetLocalPosition(at);
    go.transform().SetLocalScale(size);
    auto& renderer = go.AddComponent<Engine::MeshRenderer>();
    renderer.SetSharedMaterial(material);
    return renderer;
  };
  static const std::shared_ptr<Engine::Material> legs =
      Engine::Material::Create("Enemy/Legs", Color(0.16f, 0.17f, 0.24f, 1.0f));
  const float hip = height * 0.36f;
  auto& modelRenderer = part("Torso", Engine::MeshNames::Capsule, Vector3(0.0f, hip, 0.0f),
                             Vector3(width, height * 0.42f, width * 0.8f), bodyMaterials.front());
  part("Head", Engine::MeshNames::Sphere, Vector3(0.0f, height * 0.9f, 0.0f),
       Vector3::One() * (width * 0.72f), bodyMaterials.front());
  for (float side : {-1.0f, 1.0f}) {
    part(side < 0.0f ? "LegL" : "LegR", Engine::MeshNames::Capsule, Vector3(side * width * 0.22f, 0.0f, 0.0f),
         Vector3(width * 0.3f, hip + height * 0.04f, width * 0.3f), legs);
    part(side < 0.0f ? "ArmL" : "ArmR", Engine::MeshNames::Capsule,
         Vector3(side * width * 0.62f, height * 0.4f, width * 0.1f),
         Vector3(width * 0.24f, height * 0.34f, width * 0.24f), bodyMaterials.front());
  }

  GameObject& sensor = scene.CreateGameObject("Sensor", &root.transform());
  auto& sphere = sensor.AddComponent<Engine::SphereCollider>();
  sphere.SetIsTrigger(true);
  sphere.SetRadius(settings.sensorRadius);
  sphere.SetCenter(Vector3(0.0f, settings.sensorRadius, 0.0f));

  root.AddComponent<Engine::Animator>(AnimatorController());
  root.AddComponent<EnemyAnimationController>();

  // The splash: flat on the ground under the enemy, hidden until it dies or explodes.
  GameObject& splash = scene.CreateGameObject("Splash", &root.transform());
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
  coinParticles.Main().playOnAwake = false;
  coinParticles.Emission().bursts.clear();
  splashBehaviour.SetCoinParticle(&coinParticles);

  GameObject& coinText = scene.CreateGameObjectWith<Engine::RectTransform>("CoinText", &splash.transform());
  auto& textCanvas = coinText.AddComponent<Engine::Canvas>();
  textCanvas.SetRenderMode(Engine::RenderMode::WorldSpace);
  auto* textRect = static_cast<Engine::RectTransform*>(&coinText.transform());
  textRect->SetSizeDelta(Engine::Vector2(200.0f, 60.0f));
  textRect->SetLocalScale(Vector3(0.01f, 0.01f, 0.01f));
  textRect->SetLocalPosition(Vector3(0.0f, 0.0f, -1.2f));
  auto& text = coinText.AddComponent<Engine::Text>();
  text.SetFontSize(48.0f);
  text.SetBold(true);
  text.SetAlignment(Engine::TextAlignment::MiddleCenter);
  text.SetColor(Color(1.0f, 0.85f, 0.25f, 1.0f));
  text.SetRaycastTarget(false);
  // The coins stay readable as long as their splash lies there, rising slowly toward the camera.
  auto& coinBillboard = coinText.AddComponent<Effects::Billboard>();
  coinBillboard.SetLifetime(0.0f);
  coinBillboard.SetDriftSpeed(CoinTextDriftSpeed);
  splashBehaviour.SetCoinText(&text);
  splash.SetActive(false);

  auto& enemy = root.AddComponent<EnemyBehaviour>();
  enemy.SetModel(&modelRenderer);
  enemy.SetSplash(&decalRenderer);
  enemy.SetDifficultyMaterials(std::move(bodyMaterials));
  enemy.SetDifficultySplashMaterials(std::move(splashMaterials));
  enemy.SetDeathParticle(&burstParticles);
  enemy.SetExplosionParticle(&burstParticles);
  enemy.SetForceMultiplier(settings.forceMultiplier);
  return root;
}

Engine::ResourceStore::TemplateBuilder EnemyBuilder::Template(Settings settings) {
  return [settings](Engine::Scene& scene, Engine::Transform* parent) -> GameObject& {
    return Build(scene, parent, settings);
  };
}

Engine::ResourceStore::TemplateBuilder EnemyBuilder::Template() {
  return Template(Settings{});
}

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
  canvas.SetRenderMode(Engine::RenderMode::ScreenSpaceOverlay);
  canvas.SetSortingOrder(5);
  auto& controller = go.AddComponent<EnemyIndicatorController>();
  controller.SetIndicator(
      [](Engine::Scene& s, Engine::Transform* p) -> GameObject& { return BuildIndicator(s, p); });
  return go;
}

}  // namespace CpiTemplate::Game::Scripts::Enemies
