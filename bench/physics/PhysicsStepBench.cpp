// Time per physics step: 1,000 bodies (spheres and capsules) moving and resting on a static ground,
// knocking into each other, with 32 static triggers spread among them.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace {

using Engine::Vector3;

struct Counter : Engine::Behaviour {
  void OnTriggerEnter(Engine::Collider&) override { ++enters; }
  long enters = 0;
};

// Positions and pushes come from the index alone, without random numbers, so each run starts from
// the same scene.
void BuildScene(Engine::Scene& scene, int bodies, int triggers) {
  auto& ground = scene.CreateGameObject("ground").AddComponent<Engine::BoxCollider>();
  ground.SetSize(Vector3(80.0f, 1.0f, 80.0f));
  // The box is 1 high and centred at -0.5, which puts its top at y = 0, the level the body heights
  // below are measured from.
  ground.transform().SetPosition(Vector3(0.0f, -0.5f, 0.0f));
  for (int i = 0; i < triggers; ++i) {
    auto& zone = scene.CreateGameObject("zone" + std::to_string(i)).AddComponent<Engine::BoxCollider>();
    zone.SetIsTrigger(true);
    zone.SetSize(Vector3(3.0f, 2.0f, 3.0f));
    // Eight zones to a row, 6 apart in x and 10 in z: zone 9 is column 1 of row 1, at x = -15, z =
    // -5.
    zone.transform().SetPosition(
        Vector3(-21.0f + 6.0f * static_cast<float>(i % 8), 1.0f, -15.0f + 10.0f * static_cast<float>(i / 8)));
    zone.gameObject().AddComponent<Counter>();
  }
  for (int i = 0; i < bodies; ++i) {
    Engine::GameObject& go = scene.CreateGameObject("body" + std::to_string(i));
    // Bodies fill rows of 32, 1.5 apart, wider than any body, so none overlap at the start. Body
    // 33 stands at (-22.5, -22.5), and 1000 bodies stay well inside the ground's edges at 40.
    const float x = -24.0f + 1.5f * static_cast<float>(i % 32);
    const float z = -24.0f + 1.5f * static_cast<float>(i / 32);
    if (i % 3 == 0) {
      auto& capsule = go.AddComponent<Engine::CapsuleCollider>();
      capsule.SetRadius(0.3f);
      capsule.SetHeight(1.2f);
      // The centre is half the capsule's height above the ground, as the sphere's is one radius
      // above it, so bodies start at rest height instead of falling.
      go.transform().SetPosition(Vector3(x, 0.6f, z));
    } else {
      go.AddComponent<Engine::SphereCollider>().SetRadius(0.35f);
      go.transform().SetPosition(Vector3(x, 0.35f, z));
    }
    auto& body = go.AddComponent<Engine::Rigidbody>();
    body.SetDrag(0.2f);
    // The remainders give x pushes from -3 to 3 and z pushes from -2 to 2, so neighbours move
    // differently and meet. Body 10 gets (0, 0, -2); the pattern repeats after 35 bodies.
    body.AddForce(Vector3(static_cast<float>(i % 7) - 3.0f, 0.0f, static_cast<float>(i % 5) - 2.0f),
                  Engine::ForceMode::Impulse);
  }
}

void BM_PhysicsStep(benchmark::State& state) {
  const int bodies = static_cast<int>(state.range(0));
  const int triggers = static_cast<int>(state.range(1));
  Engine::HeadlessPlatform platform;
  Engine::PhysicsWorld& world = Engine::Physics::Install(platform.context());
  BuildScene(platform.scene(), bodies, triggers);
  for (int i = 0; i < 50; ++i) world.Step(0.02f);  // land, start sliding and colliding
  for (auto _ : state) {
    // The scene is not rebuilt between iterations: each step continues from the last, so the
    // result is a mean over a changing scene.
    world.Step(0.02f);
  }
  state.counters["colliders"] = static_cast<double>(world.ColliderCount());
  state.counters["steps/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

// The arguments are bodies, then triggers, in the order range(0) and range(1) read them.
BENCHMARK(BM_PhysicsStep)->Args({1000, 32})->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
