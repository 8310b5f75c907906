/*
 * Gives the resource store the functions that build the enemy, the hit effect and each named
 * level, and holds the code that puts a level together. Register only stores functions; a level's
 * objects come into being when its function runs and calls Build. Build hangs everything under one
 * root: platforms, spawner, player, confetti, canvas and enemy markers. The player has to come
 * before the canvas, because the aiming indicator there takes the punch charge and the body
 * material from the built player.
 */
#include "app/scene/LevelTemplates.h"

#include <vector>

#include "app/scene/SceneStyle.h"
#include "app/scene/TutorialHints.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene3d/Material.h"
#include "engine/scene3d/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/enemies/EnemyBuilder.h"
#include "game/enemies/LevelBuilder.h"
#include "game/levels/ConfettiBehaviour.h"
#include "game/levels/LevelBehaviour.h"
#include "game/player/FloatVariable.h"
#include "game/punch/HitEffectBuilder.h"
#include "game/punch/PlayerBuilder.h"
#include "game/tutorials/TutorialController.h"
#include "game/ui/OrientationLayout.h"

namespace App {

namespace {

using CpiTemplate::Game::Scripts::Enemies::EnemyBuilder;
using CpiTemplate::Game::Scripts::Levels::ConfettiBatch;
using CpiTemplate::Game::Scripts::Levels::ConfettiBehaviour;
using CpiTemplate::Game::Scripts::Levels::LevelBehaviour;
using CpiTemplate::Game::Scripts::Levels::LevelBuilder;
using CpiTemplate::Game::Scripts::Models::FloatVariable;
using CpiTemplate::Game::Scripts::Models::LevelsData;
using CpiTemplate::Game::Scripts::Models::LevelTemplate;
using CpiTemplate::Game::Scripts::Player::HitEffectBuilder;
using CpiTemplate::Game::Scripts::Player::PlayerBuilder;
using CpiTemplate::Game::Scripts::Tutorials::TutorialController;
using CpiTemplate::Game::Scripts::Utility::OrientationLayout;

std::shared_ptr<Engine::Material> SkyMaterial(const Engine::SkyGradient& sky) {
  auto material = Engine::Material::Create("Skybox", sky.horizon);
  material->SetColor(Engine::RenderSettings::SkyTopColor, sky.top);
  material->SetColor(Engine::RenderSettings::SkyHorizonColor, sky.horizon);
  material->SetColor(Engine::RenderSettings::SkyBottomColor, sky.bottom);
  return material;
}

// One burst of confetti shot upwards from a point beside the platform.
Engine::ParticleSystem& ConfettiBurst(Engine::Scene& scene, Engine::Transform& parent, Engine::Vector3 at,
                                      int index) {
  Engine::GameObject& object = scene.CreateGameObject("Burst" + std::to_string(index), &parent);
  object.transform().SetLocalPosition(at);
  // At -80 and not -90 degrees, the cone's axis leans 10 degrees away from the vertical.
  object.transform().SetLocalEulerAngles({-80.0f, 0.0f, 0.0f});  // the cone opens upwards
  Engine::ParticleSystem& burst = object.AddComponent<Engine::ParticleSystem>();
  Engine::ParticleMainModule& main = burst.Main();
  main.duration = 1.0f;
  main.loop = false;
  // With this off and no looping, the burst waits until it is played and then runs once; the
  // confetti's batches hold it for that.
  main.playOnAwake = false;
  // Particles outlive the one-second duration: all leave at time 0, and the last are gone after
  // 2.4 s.
  main.startLifetime = Engine::ParticleRange(1.6f, 2.4f);
  main.startSpeed = Engine::ParticleRange(7.0f, 11.0f);
  main.startSize = Engine::ParticleRange(0.12f, 0.22f);
  main.startColor = Engine::ParticleColorRange(Engine::Color(1.0f, 0.35f, 0.45f, 1.0f),
                                               Engine::Color(0.3f, 0.8f, 1.0f, 1.0f));
  main.gravityModifier = 0.6f;
  // Particles in flight keep their own course in the world, whatever happens to the burst's
  // object.
  main.simulationSpace = Engine::ParticleSimulationSpace::World;
  // No steady stream: the whole output is the single burst of 60 at time 0.
  burst.Emission().rateOverTime = 0.0f;
  burst.Emission().bursts = {Engine::ParticleBurst{0.0f, 60}};
  burst.Shape().shapeType = Engine::ParticleShapeType::Cone;
  burst.Shape().radius = 0.3f;
  burst.Shape().angle = 20.0f;
  return burst;
}

void BuildConfetti(Engine::Scene& scene, Engine::Transform& level, float radius) {
  Engine::GameObject& object = scene.CreateGameObject("Confetti", &level);
  ConfettiBehaviour& confetti = object.AddComponent<ConfettiBehaviour>();
  // One unit outside the platform's radius. With a radius of 5, r is 6: the side bursts stand at x
  // = -6 and 6, and the corner ones at 4.2 on both axes, about 5.9 from the centre.
  const float r = radius + 1.0f;
  // Left and right together, then the far corners, then the near ones.
  const std::vector<std::vector<Engine::Vector3>> batches = {
      {{-r, 0.0f, 0.0f}, {r, 0.0f, 0.0f}},
      {{-r * 0.7f, 0.0f, r * 0.7f}, {r * 0.7f, 0.0f, r * 0.7f}},
      {{-r * 0.7f, 0.0f, -r * 0.7f}, {r * 0.7f, 0.0f, -r * 0.7f}}};
  // Read by batch index, so a batch added above needs its delay here as well.
  const float delays[] = {0.0f, 0.25f, 0.25f};
  std::vector<ConfettiBatch> built;
  int index = 0;
  for (size_t b = 0; b < batches.size(); ++b) {
    ConfettiBatch batch;
    batch.Delay = delays[b];
    // The index runs on across the batches, which gives the bursts distinct names from Burst0 to
    // Burst5.
    for (const Engine::Vector3& at : batches[b])
      batch.Confettis.emplace_back(&ConfettiBurst(scene, object.transform(), at, index++));
    built.push_back(std::move(batch));
  }
  confetti.SetBatches(std::move(built));
  confetti.SetDelayAfterSequence(1.0f);
}

}  // namespace

// The enemy and hit effect templates are registered even without a level list; the levels are then
// left out.
void LevelTemplates::Register(Engine::ResourceStore& store, std::shared_ptr<const LevelsData> levels) {
  store.RegisterTemplate(std::string(EnemyBuilder::TemplatePath), EnemyBuilder::Template());
  store.RegisterTemplate(std::string(HitEffectBuilder::TemplatePath), HitEffectBuilder::Template());
  if (!levels) return;
  for (int i = 0; i < levels->Count(); ++i) {
    // The level list and the template list can differ in length, so the index is checked against
    // the second before its name is read.
    if (static_cast<size_t>(i) >= levels->Templates().size() || levels->Templates()[i].Name.empty()) continue;
    // The function runs after this loop has ended, so it holds its own copy of the index and a
    // share in the list, which keeps the level data alive as long as the function is kept.
    store.RegisterTemplate(
        LevelTemplate::PathOf(levels->Templates()[i].Name),
        [levels, i](Engine::Scene& scene, Engine::Transform* parent) -> Engine::GameObject& {
          return Build(scene, parent, levels, i);
        });
  }
}

// Needs a list that is not null and an index inside Levels(). The template entry may be missing:
// level 3 is then called "Level_3" and gets no sky of its own.
Engine::GameObject& LevelTemplates::Build(Engine::Scene& scene, Engine::Transform* parent,
                                          const std::shared_ptr<const LevelsData>& levels, int index) {
  const auto& data = levels->Levels()[static_cast<size_t>(index)];
  const auto* info =
      static_cast<size_t>(index) < levels->Templates().size() ? &levels->Templates()[index] : nullptr;

  Engine::Scene::ConstructionScope scope(scene);
  Engine::GameObject& root =
      scene.CreateGameObject("Level_" + (info ? info->Name : std::to_string(index)), parent);
  LevelBehaviour& level = root.AddComponent<LevelBehaviour>();
  if (info && info->Sky) level.SetSkybox(SkyMaterial(*info->Sky));

  LevelBuilder::BuildPlatforms(scene, &root.transform(), levels,
                               Engine::Material::Create("Platform", SceneStyle::PlatformColor));
  // The spawner is given the enemy's template path, the same one Register files the enemy under,
  // so the two must stay equal.
  LevelBuilder::BuildSpawner(scene, &root.transform(), levels, std::string(EnemyBuilder::TemplatePath),
                             data.PlatformType());

  PlayerBuilder::Options options;
  options.levelsData = levels;
  // Each built level makes its own charge variable, so nothing carries over from the level before.
  options.punchCharge = FloatVariable::Create();
  options.hitParticles = {std::string(HitEffectBuilder::TemplatePath)};
  PlayerBuilder::Player player = PlayerBuilder::Build(scene, &root.transform(), options);

  // The confetti takes its radius from the same platform type as the spawner, so the bursts keep
  // outside this level's shape.
  BuildConfetti(scene, root.transform(), LevelBuilder::Radius(data.PlatformType()));

  Engine::GameObject& canvasObject =
      scene.CreateGameObjectWith<Engine::RectTransform>("LevelCanvas", &root.transform());
  Engine::Canvas& canvas = canvasObject.AddComponent<Engine::Canvas>();
  canvas.SetSortingOrder(SceneStyle::LevelCanvasOrder);
  Engine::CanvasScaler& scaler = canvasObject.AddComponent<Engine::CanvasScaler>();
  scaler.SetScaleMode(Engine::ScaleMode::ScaleWithScreenSize);
  scaler.SetReferenceResolution({SceneStyle::ReferenceWidth, SceneStyle::ReferenceHeight});
  scaler.SetScreenMatchMode(Engine::ScreenMatchMode::Expand);
  PlayerBuilder::BuildIndicator(scene, canvasObject.transform(), player.punchCharge, player.bodyMaterial);
  TutorialController& hints = TutorialHints::Build(scene, canvasObject.transform());
  // Landscape: the same reference as the panels' canvas, and the hints' texts nearer the top, under
  // the level's title.
  auto& layout = canvasObject.AddComponent<OrientationLayout>();
  // The landscape reference is the portrait one with its sides swapped.
  layout.SetScaler(&scaler, {SceneStyle::ReferenceWidth, SceneStyle::ReferenceHeight},
                   {SceneStyle::ReferenceHeight, SceneStyle::ReferenceWidth});
  // Each hint has its own text to move; a hint without a "Text" child that is a RectTransform is
  // passed over.
  for (Engine::Transform* hint : hints.transform().Children()) {
    auto* text = dynamic_cast<Engine::RectTransform*>(hint->Find("Text"));
    if (!text) continue;
    OrientationLayout::Placement place;
    // Both anchors meet at the top centre, so the position below is an offset from there. The
    // pivot is taken from the text as built, which keeps its point of reference.
    place.anchorMin = place.anchorMax = {0.5f, 1.0f};
    place.pivot = text->Pivot();
    place.position = {0.0f, TutorialHints::LandscapeTextFromTop};
    layout.Add(text, place);
  }

  EnemyBuilder::BuildIndicatorController(scene, &root.transform());
  return root;
}

}  // namespace App
