/*
 * Builds two physics scenes in code, runs each for a fixed number of steps and checks the results
 * bit for bit. The smaller scene runs twice in one process and must agree with itself; the larger
 * runs once and must match a line count and a hash stored in the test. Each run makes its own
 * platform and world, so the input is only arithmetic on the loop index. In the larger scene all
 * the CrowdLogs append to one vector, which keeps the order across objects, and the hash chains
 * over those lines and then the final positions and velocities.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PrismCollider.h"
#include "engine/physics/SphereCollider.h"

namespace {

using Engine::Vector3;

// Results are copied out because the platform holding the scene is local to RunPile and ends with
// it. The same index in positions and velocities means the same body.
struct Outcome {
  std::vector<Vector3> positions;
  std::vector<Vector3> velocities;
  std::vector<std::string> events;
};

// A pile of spheres and capsules knocked about on a hexagonal platform, falling through a trigger.
Outcome RunPile() {
  Engine::HeadlessPlatform platform;
  Engine::Physics::Install(platform.context());
  Engine::Scene& scene = platform.scene();
  auto& ground = scene.CreateGameObject("ground").AddComponent<Engine::PrismCollider>();
  ground.SetRegularPolygon(6, 4.0f);
  ground.SetHeight(1.0f);
  // With a height of 1 and its centre at y = -0.5, the platform has its top at y = 0. The trigger
  // spans y = -5 to -3, so a body must leave the platform to reach it.
  ground.transform().SetPosition(Vector3(0.0f, -0.5f, 0.0f));
  auto& fall = scene.CreateGameObject("fall").AddComponent<Engine::BoxCollider>();
  fall.SetIsTrigger(true);
  fall.SetSize(Vector3(40.0f, 2.0f, 40.0f));
  fall.transform().SetPosition(Vector3(0.0f, -4.0f, 0.0f));
  auto& log = fall.gameObject().AddComponent<PhysicsTest::ContactLog>();

  std::vector<Engine::Rigidbody*> bodies;
  for (int i = 0; i < 40; ++i) {
    Engine::GameObject& go = scene.CreateGameObject("b" + std::to_string(i));
    const float fi = static_cast<float>(i);
    // 16 and 7 share no factor, so no two of the 40 bodies start at the same x and z. The start
    // height climbs from 0.6 for b0 to about 2.79 for b39.
    go.transform().SetPosition(Vector3(-3.0f + 0.37f * static_cast<float>(i % 16), 0.6f + 0.9f * (fi / 16.0f),
                                       -2.0f + 0.53f * static_cast<float>(i % 7)));
    if (i % 3 == 0) {
      go.AddComponent<Engine::CapsuleCollider>().SetRadius(0.25f);
    } else {
      go.AddComponent<Engine::SphereCollider>().SetRadius(0.3f);
    }
    auto& body = go.AddComponent<Engine::Rigidbody>();
    body.SetDrag(0.3f);
    body.SetMass(1.0f + 0.1f * static_cast<float>(i % 5));
    // The x impulse ranges from -2.0 to 2.0 and differs between neighbours. For i = 8 it is 2.0 on
    // a mass of 1.3, a starting speed of about 1.54.
    body.AddForce(Vector3(0.5f * static_cast<float>(i % 9) - 2.0f, 0.0f, 0.3f * static_cast<float>(i % 4)),
                  Engine::ForceMode::Impulse);
    bodies.push_back(&body);
  }
  platform.Step(400, PhysicsTest::kFixedStep);
  Outcome out;
  for (Engine::Rigidbody* body : bodies) {
    out.positions.push_back(body->transform().Position());
    out.velocities.push_back(body->Velocity());
  }
  out.events = log.entered;
  return out;
}

// Stricter than comparing floats: 0.0 and -0.0 count as different. The sizes are compared first so
// that memcmp never reads past the shorter vector.
bool SameBits(const std::vector<Vector3>& a, const std::vector<Vector3>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Vector3)) == 0;
}

TEST(PhysicsDeterminismTest, IdenticalRunsGiveBitIdenticalResults) {
  Outcome first = RunPile();
  Outcome second = RunPile();
  EXPECT_TRUE(SameBits(first.positions, second.positions));
  EXPECT_TRUE(SameBits(first.velocities, second.velocities));
  EXPECT_EQ(first.events, second.events);
  // The scene is not trivial: some bodies were knocked off the platform and fell through.
  EXPECT_FALSE(first.events.empty());
  // Each body that fell through left at least one entry, so fewer than 40 entries proves that some
  // body never reached the trigger.
  EXPECT_LT(first.events.size(), first.positions.size());
}

// Every notification of a crowd, in the order it arrives, with what it carries.
class CrowdLog : public Engine::Behaviour {
 public:
  explicit CrowdLog(std::vector<std::string>& lines) : _lines(lines) {}
  void OnTriggerEnter(Engine::Collider& other) override { Line("enter", other); }
  void OnTriggerExit(Engine::Collider& other) override { Line("exit", other); }
  void OnCollisionEnter(const Engine::Collision& c) override {
    const Engine::ContactPoint& p = c.GetContact(0);
    char extra[160];
    // %a prints the exact value in hexadecimal, so contacts that differ in the last bit give
    // different lines. The recorded hash covers this text: changing the format or the order of the
    // fields changes it.
    std::snprintf(extra, sizeof extra, " %a %a %a %a %a %a %a %a %a %a", p.point.x, p.point.y, p.point.z,
                  p.normal.x, p.normal.y, p.normal.z, p.separation, c.relativeVelocity.x,
                  c.relativeVelocity.y, c.relativeVelocity.z);
    Line("collide", *c.collider, extra);
  }

 private:
  // The receiver comes first: when s1 is entered by e2, its line reads "s1 enter e2".
  void Line(const char* what, const Engine::Collider& other, const char* extra = "") {
    _lines.push_back(gameObject().Name() + " " + what + " " + other.gameObject().Name() + extra);
  }
  std::vector<std::string>& _lines;
};

// FNV-1a: xor a byte in, then multiply, wrapping modulo 2^64. Passing the previous result as hash
// chains several blocks into one value that depends on their order.
uint64_t Fnv(uint64_t hash, const void* data, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001b3ull;
  return hash;
}

// Enemy-like bodies (a solid capsule and a trigger sensor on a child) walking through each other on
// a prism platform, among large trigger prisms around it and a kinematic sweeper, on a few layers.
// Gives the fingerprint of every notification in order and of the final poses.
uint64_t RunCrowd(std::vector<std::string>& lines) {
  Engine::HeadlessPlatform platform;
  Engine::PhysicsWorld& world = Engine::Physics::Install(platform.context());
  world.IgnoreLayerCollision(3, 4);
  Engine::Scene& scene = platform.scene();
  auto& ground = scene.CreateGameObject("ground").AddComponent<Engine::PrismCollider>();
  ground.SetRegularPolygon(32, 6.0f);
  ground.SetHeight(1.0f);
  ground.transform().SetPosition(Vector3(0.0f, -0.5f, 0.0f));
  ground.gameObject().AddComponent<CrowdLog>(lines);
  // Eight 45-degree wedges form a ring from radius 7 to 30. Neighbours share a side, and the
  // straight inner sides come no closer than 7 * cos(22.5 degrees) = 6.47, which leaves a gap
  // around the platform of radius 6.
  for (int i = 0; i < 8; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / 8.0f,
                b = 6.2831853f * static_cast<float>(i + 1) / 8.0f;
    auto& edge = scene.CreateGameObject("edge" + std::to_string(i)).AddComponent<Engine::PrismCollider>();
    edge.SetPolygon({{7.0f * std::cos(a), 7.0f * std::sin(a)},
                     {30.0f * std::cos(a), 30.0f * std::sin(a)},
                     {30.0f * std::cos(b), 30.0f * std::sin(b)},
                     {7.0f * std::cos(b), 7.0f * std::sin(b)}});
    edge.SetIsTrigger(true);
    edge.SetHeight(20.0f);
    edge.gameObject().AddComponent<CrowdLog>(lines);
  }
  Engine::GameObject& sweeper = scene.CreateGameObject("sweeper");
  sweeper.transform().SetPosition(Vector3(-9.0f, 0.5f, 0.0f));
  sweeper.AddComponent<Engine::BoxCollider>().SetSize(Vector3(0.5f, 1.0f, 4.0f));
  auto& sweeperBody = sweeper.AddComponent<Engine::Rigidbody>();
  sweeperBody.SetIsKinematic(true);
  sweeper.AddComponent<CrowdLog>(lines);

  std::vector<Engine::Rigidbody*> bodies;
  for (int i = 0; i < 120; ++i) {
    Engine::GameObject& go = scene.CreateGameObject("e" + std::to_string(i));
    // The test for 5 comes first, so e35 lands on layer 3, not 4. Bodies on layers 3 and 4 ignore
    // each other because of the call at the top.
    go.SetLayer(i % 5 == 0 ? 3 : (i % 7 == 0 ? 4 : 0));
    const float ring = 2.0f + 0.6f * static_cast<float>(i % 9);
    const float angle = 0.7f * static_cast<float>(i);
    go.transform().SetPosition(Vector3(ring * std::cos(angle), 0.0f, ring * std::sin(angle)));
    auto& capsule = go.AddComponent<Engine::CapsuleCollider>();
    capsule.SetRadius(0.3f);
    capsule.SetHeight(1.2f);
    // Height 1.2 around a centre at 0.6 puts the capsule's foot at y = 0, level with the
    // platform's top.
    capsule.SetCenter(Vector3(0.0f, 0.6f, 0.0f));
    capsule.SetFriction(i % 4 == 0 ? 0.4f : 0.0f);
    auto& body = go.AddComponent<Engine::Rigidbody>();
    // Multiples of six have i % 9 equal to 0, 3 or 6, so the bodies with gravity start at radius
    // 2.0, 3.8 or 5.6, over the platform.
    body.SetUseGravity(i % 6 == 0);
    body.SetDrag(1.0f);
    // The push is turned 2 radians from the outward direction. Its radial part is 3 * cos(2) =
    // -1.25, so bodies start out inwards and cross one another.
    body.AddForce(Vector3(std::cos(angle + 2.0f) * 3.0f, 0.0f, std::sin(angle + 2.0f) * 3.0f),
                  Engine::ForceMode::Impulse);
    go.AddComponent<CrowdLog>(lines);
    Engine::GameObject& sensor = scene.CreateGameObject("s" + std::to_string(i), &go.transform());
    auto& sphere = sensor.AddComponent<Engine::SphereCollider>();
    sphere.SetIsTrigger(true);
    sphere.SetRadius(0.45f);
    sphere.SetCenter(Vector3(0.0f, 0.45f, 0.0f));
    sensor.AddComponent<CrowdLog>(lines);
    bodies.push_back(&body);
  }
  for (int step = 0; step < 300; ++step) {
    // The sweeper goes from x = -9 to 8.94, across the whole platform, at 0.06 per step.
    sweeperBody.MovePosition(Vector3(-9.0f + 0.06f * static_cast<float>(step), 0.5f, 0.0f));
    // Bodies that leave and come back: disabled sensors drop their pairs silently.
    if (step % 50 == 25) bodies[static_cast<size_t>(step / 50)]->gameObject().SetActive(false);
    // Bodies e0 to e5 take turns, each out for 15 steps: e0 misses steps 25 to 39 and is back for
    // step 40.
    if (step % 50 == 40) bodies[static_cast<size_t>(step / 50)]->gameObject().SetActive(true);
    platform.Step(1, PhysicsTest::kFixedStep);
  }
  uint64_t hash = 0xcbf29ce484222325ull;
  // The extra byte is the string's terminator. It marks where a line ends, so text moving from one
  // line to the next changes the hash.
  for (const std::string& line : lines) hash = Fnv(hash, line.data(), line.size() + 1);
  for (Engine::Rigidbody* body : bodies) {
    const Vector3 p = body->transform().Position(), v = body->Velocity();
    hash = Fnv(hash, &p, sizeof p);
    hash = Fnv(hash, &v, sizeof v);
  }
  return hash;
}

// The crowd's outcome as the engine has always given it: a change to the broad phase, the solver or
// the dispatch that reorders or alters a single notification or pose shows here.
TEST(PhysicsDeterminismTest, CrowdGivesTheRecordedNotificationsAndPoses) {
  std::vector<std::string> lines;
  const uint64_t hash = RunCrowd(lines);
  // A wrong count means notifications were gained or lost. A wrong hash with the right count
  // points to their order, names or contact values, or to the final poses.
  EXPECT_EQ(lines.size(), 23051u);
  EXPECT_EQ(hash, 18293117402523364630ull);
}

}  // namespace
