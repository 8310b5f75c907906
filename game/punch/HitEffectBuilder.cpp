/*
 * Assembles the short spark effect shown at a hit, as two one-shot particle systems on a parent
 * and a child object. Build makes both inside one construction scope and passes each through
 * Sparks, which holds the settings they share. Template wraps Build for the resource store.
 */
#include "game/punch/HitEffectBuilder.h"

#include "engine/math/Color.h"
#include "engine/particles/ParticleSystem.h"

namespace CpiTemplate::Game::Scripts::Player {

namespace {

using Engine::Color;

// A single burst at time 0 emits all the particles, since the rate over time is 0. Size is a
// factor from 1 down to 0, so a 0.6 spark has shrunk to nothing when it dies.
Engine::ParticleSystem& Sparks(Engine::GameObject& go, Engine::ParticleColorRange color, int count,
                               Engine::ParticleRange speed, Engine::ParticleRange size,
                               Engine::ParticleRange lifetime) {
  auto& particles = go.AddComponent<Engine::ParticleSystem>();
  auto& main = particles.Main();
  main.duration = 0.5f;
  main.loop = false;
  main.startLifetime = lifetime;
  main.startSpeed = speed;
  main.startSize = size;
  main.startColor = color;
  main.gravityModifier = 0.0f;
  main.simulationSpace = Engine::ParticleSimulationSpace::World;
  main.stopAction = Engine::ParticleStopAction::Destroy;
  particles.Emission().rateOverTime = 0.0f;
  particles.Emission().bursts = {Engine::ParticleBurst{0.0f, count}};
  particles.Shape().shapeType = Engine::ParticleShapeType::Sphere;
  particles.Shape().radius = 0.15f;
  particles.SizeOverLifetime().enabled = true;
  particles.SizeOverLifetime().start = 1.0f;
  particles.SizeOverLifetime().end = 0.0f;
  return particles;
}

}  // namespace

Engine::GameObject& HitEffectBuilder::Build(Engine::Scene& scene, Engine::Transform* parent) {
  Engine::Scene::ConstructionScope scope(scene);
  Engine::GameObject& root = scene.CreateGameObject("HitBurst", parent);
  Sparks(root, Engine::ParticleColorRange(Color(1.0f, 0.95f, 0.55f, 1.0f), Color(1.0f, 0.6f, 0.2f, 1.0f)), 14,
         Engine::ParticleRange(4.0f, 7.0f), Engine::ParticleRange(0.35f, 0.6f),
         Engine::ParticleRange(0.25f, 0.4f));
  // The ring hangs under the root and goes with it. Its sparks live 0.32 at most against the
  // root's 0.4, so the root does not cut them short.
  Engine::GameObject& ring = scene.CreateGameObject("Ring", &root.transform());
  Sparks(ring, Color(1.0f, 1.0f, 1.0f, 0.95f), 22, Engine::ParticleRange(7.0f, 11.0f),
         Engine::ParticleRange(0.1f, 0.18f), Engine::ParticleRange(0.2f, 0.32f));
  return root;
}

Engine::ResourceStore::TemplateBuilder HitEffectBuilder::Template() {
  return [](Engine::Scene& scene, Engine::Transform* parent) -> Engine::GameObject& {
    return Build(scene, parent);
  };
}

}  // namespace CpiTemplate::Game::Scripts::Player
