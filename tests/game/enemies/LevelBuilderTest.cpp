/*
 * Checks the platform and spawn-path geometry for the circle, square, hexagon and triangle, then
 * steps physics over the built platforms. The outline, radius and inradius functions serve as the
 * reference for the spawn points, and the points in turn for the built path. Probe balls record
 * fall-trigger entries, which shows both that a body beyond the edge is caught and that the
 * enemies' route stays clear. Tests that loop over shapes with bodies in the scene destroy them
 * and run a frame before the next shape, because the platforms share one place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene3d/MeshFilter.h"
#include "engine/scene3d/MeshNames.h"
#include "game/enemies/EnemySpawnController.h"
#include "game/enemies/LevelBuilder.h"
#include "game/levels/PlatformController.h"
#include "tests/game/support/LevelsTestSupport.h"

namespace LevelsTest {
namespace {

using CpiTemplate::Game::Scripts::Levels::LevelBuilder;
using CpiTemplate::Game::Scripts::Levels::PlatformController;
using Engine::Vector2;
using Engine::Vector3;

constexpr PlatformType kShapes[] = {PlatformType::Circle, PlatformType::Square, PlatformType::Hexagon,
                                    PlatformType::Triangle};

// Counts the fall triggers its object enters.
class FallProbe : public Engine::Behaviour {
 public:
  // Counts entries rather than bodies, so a ball that re-enters adds one more. Tests therefore ask
  // for at least 1 or exactly 0.
  int falls = 0;
  void OnTriggerEnter(Engine::Collider& other) override {
    if (other.CompareTag(std::string(LevelBuilder::FallTriggerTag))) ++falls;
  }
};

class LevelBuilderTest : public LevelsFixture {
 protected:
  // Physics is installed while the fixture is constructed, before a test body adds its first
  // collider or rigidbody.
  LevelBuilderTest() : world(Engine::Physics::Install(platform.context())) {}

  // A ball of radius 0.3 with a rigidbody and a probe.
  FallProbe& Ball(Vector3 position, bool gravity) {
    Engine::GameObject& ball = platform.scene().CreateGameObject("Ball");
    ball.transform().SetPosition(position);
    ball.AddComponent<Engine::SphereCollider>().SetRadius(0.3f);
    ball.AddComponent<Engine::Rigidbody>().SetUseGravity(gravity);
    // Returning the probe is enough for a caller: it reaches the transform, the rigidbody and, for
    // cleanup, the game object through it.
    return ball.AddComponent<FallProbe>();
  }
  // Runs frames of 0.02 s, so 100 steps simulate 2 s.
  void Physics(int steps) { platform.Step(steps, 0.02); }

  Engine::PhysicsWorld& world;
};

TEST_F(LevelBuilderTest, The32SpawnPointsRunEvenlyJustOutsideEachShapesEdge) {
  const auto& options = LevelBuilder::DefaultOptions();
  for (PlatformType shape : kShapes) {
    const std::vector<Vector3> points = LevelBuilder::SpawnPoints(shape);
    ASSERT_EQ(points.size(), 32u);
    EXPECT_NEAR(points[0].x, 0.0f, 1e-4f) << "point 0 is on +z";
    EXPECT_GT(points[0].z, 0.0f);
    EXPECT_LT(points[8].x, 0.0f) << "then counter-clockwise seen from above";
    for (size_t k = 0; k < 32; ++k) {
      // Platform tests work in the ground plane: the 2D y holds the world z.
      const Vector2 flat(points[k].x, points[k].z);
      EXPECT_FALSE(LevelBuilder::IsOnPlatform(shape, flat))
          << LevelBuilder::ShapeName(shape) << " point " << k;
      // Together with the check above this brackets the distance: the point is off the platform,
      // yet a fifth of the way to the centre is enough to be on it.
      EXPECT_TRUE(LevelBuilder::IsOnPlatform(shape, flat * 0.8f)) << "just outside, not far out";
      EXPECT_EQ(points[k].y, 0.0f);
    }
    // The path is the outline pushed out by the offset: every point is that far outside an edge.
    const float inradius = LevelBuilder::Inradius(shape);
    for (const Vector3& p : points) {
      // The inradius is the distance from the centre to the nearest edge, so this bound is tight
      // at mid-edge and loose towards a corner.
      EXPECT_GE(Vector2(p.x, p.z).Magnitude(), inradius + options.SpawnPathOffset - 1e-3f);
    }
    // Evenly spaced along the path: neighbours are 1/32 of its length apart, or a little closer where
    // a corner lies between them.
    const std::vector<Vector2> outline =
        shape == PlatformType::Circle
            ? LevelBuilder::Outline(shape, LevelBuilder::Radius(shape) + options.SpawnPathOffset, 4096)
            : LevelBuilder::OffsetOutline(shape, LevelBuilder::Radius(shape), options.SpawnPathOffset);
    float perimeter = 0.0f;
    // The modulo joins the last vertex to the first, closing the loop. For the circle the 4096
    // short sides add up to the circumference within far less than the tolerances below.
    for (size_t i = 0; i < outline.size(); ++i)
      perimeter += (outline[(i + 1) % outline.size()] - outline[i]).Magnitude();
    const float spacing = perimeter / 32.0f;
    int even = 0;
    for (size_t k = 0; k < 32; ++k) {
      const float chord = (points[(k + 1) % 32] - points[k]).Magnitude();
      // A straight chord is never longer than the path between its ends, so the spacing is an
      // upper limit, plus rounding.
      EXPECT_LE(chord, spacing + 2e-3f) << LevelBuilder::ShapeName(shape) << " " << k;
      // The sharpest corner is the triangle's 60°. With half a spacing on either side of it the
      // chord is 0.5 of the spacing, and 0.45 leaves a margin below that.
      EXPECT_GE(chord, spacing * 0.45f);
      even += std::fabs(chord - spacing) < 2e-3f ? 1 : 0;
    }
    // One short chord is allowed per corner: an outline of 3 vertices needs at least 29 even
    // chords, one of 6 needs 26. The circle's 4096 vertices bring the bound to 0, leaving it to
    // the chord limits above.
    EXPECT_GE(even, 32 - static_cast<int>(outline.size() > 6 ? 32 : outline.size()));
  }
}

TEST_F(LevelBuilderTest, TheSpawnPathEvaluatesToTheSpawnPointsAndEndsWhereItStarts) {
  for (PlatformType shape : kShapes) {
    Engine::SplineComputer& path = LevelBuilder::BuildSpawnPath(platform.scene(), nullptr, shape);
    const std::vector<Vector3> points = LevelBuilder::SpawnPoints(shape);
    for (int k = 0; k < 32; ++k) {
      const Vector3 p = path.EvaluatePosition(EnemySpawnController::SpawnFraction(k));
      EXPECT_LT((p - points[static_cast<size_t>(k)]).Magnitude(), 0.05f)
          << LevelBuilder::ShapeName(shape) << " point " << k;
    }
    EXPECT_LT((path.EvaluatePosition(EnemySpawnController::SpawnFraction(32)) - points[0]).Magnitude(),
              1e-3f);
    // Fraction 40 gives point 0 and not point 8, as 40 mod 32 would: past the last index the
    // position stays at the path's end, which is also its start.
    EXPECT_LT((path.EvaluatePosition(EnemySpawnController::SpawnFraction(40)) - points[0]).Magnitude(),
              1e-3f);
  }
}

TEST_F(LevelBuilderTest, PlatformsCarryTheirMeshAndABodyLandsOnThemButFallsBeyondTheEdge) {
  for (PlatformType shape : kShapes) {
    Engine::GameObject& platformObject =
        LevelBuilder::BuildPlatform(platform.scene(), nullptr, shape, nullptr);
    EXPECT_EQ(platformObject.Name(), "Platform/" + std::string(LevelBuilder::ShapeName(shape)));
    auto* mesh = platformObject.GetComponentInChildren<Engine::MeshFilter>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->MeshName(), LevelBuilder::MeshName(shape));
    const float radius = LevelBuilder::Radius(shape);
    // The width is the diameter and the height is unscaled: a radius of 5 would give (10, 1, 10).
    EXPECT_EQ(mesh->transform().LocalScale(), Vector3(2.0f * radius, 1.0f, 2.0f * radius));

    FallProbe& onTop = Ball({0.5f, 1.0f, 0.5f}, true);
    const float beyond = LevelBuilder::Inradius(shape) + 1.5f;
    FallProbe& overEdge = Ball({0.0f, 1.0f, -beyond}, true);
    Physics(100);
    // The platform's top is at y = 0, so a ball of radius 0.3 comes to rest with its centre at
    // 0.3.
    EXPECT_NEAR(onTop.transform().Position().y, 0.3f, 0.05f) << LevelBuilder::ShapeName(shape);
    EXPECT_EQ(onTop.falls, 0);
    EXPECT_LT(overEdge.transform().Position().y, -1.0f);
    EXPECT_GE(overEdge.falls, 1) << LevelBuilder::ShapeName(shape) << ": the fall trigger catches it";

    Engine::Destroy(platformObject);
    Engine::Destroy(onTop.gameObject());
    Engine::Destroy(overEdge.gameObject());
    // Lets a frame pass after the destroys, so that the next shape's balls don't meet this
    // platform.
    Frame();
  }
}

TEST_F(LevelBuilderTest, AnEnemyClimbingAtASpawnPointAndWalkingInNeverTouchesAFallTrigger) {
  for (PlatformType shape : kShapes) {
    Engine::GameObject& platformObject =
        LevelBuilder::BuildPlatform(platform.scene(), nullptr, shape, nullptr);
    std::vector<FallProbe*> probes;
    for (const Vector3& p : LevelBuilder::SpawnPoints(shape)) {
      // A kinematic stand-in moved like a climbing, then walking enemy.
      FallProbe& probe = Ball({p.x, -5.0f, p.z}, false);
      // Kinematic, so that physics leaves the position to the loop below while triggers still
      // report the contact.
      probe.GetComponent<Engine::Rigidbody>()->SetIsKinematic(true);
      // Probes are stored in spawn-point order, which lets index i below pair a probe with its
      // point.
      probes.push_back(&probe);
    }
    for (int step = 0; step <= 50; ++step) {
      for (size_t i = 0; i < probes.size(); ++i) {
        const Vector3 p = LevelBuilder::SpawnPoints(shape)[i];
        // t runs from 0 to 1 in 51 positions. The height goes from -5 at t = 0 to -0.2 at t =
        // 0.48; from t = 0.5 the height is 0 and the factor 1.5 - t shrinks the distance from the
        // centre from 1.0 to 0.5.
        const float t = static_cast<float>(step) / 50.0f;
        // Up the side over the first half, then halfway to the centre.
        const Vector3 at =
            t < 0.5f ? Vector3(p.x, -5.0f + 10.0f * t, p.z) : Vector3(p.x, 0.0f, p.z) * (1.5f - t);
        probes[i]->transform().SetPosition(at);
      }
      // One step per position gives the triggers a chance to fire all along the route, not just at
      // its end.
      Physics(1);
    }
    for (FallProbe* probe : probes) {
      EXPECT_EQ(probe->falls, 0) << LevelBuilder::ShapeName(shape);
      Engine::Destroy(probe->gameObject());
    }
    Engine::Destroy(platformObject);
    Frame();
  }
}

TEST_F(LevelBuilderTest, BuildPlatformsShowsTheCurrentLevelsShapeAndBuildSpawnerFindsItsPath) {
  std::vector<LevelData> list(2);
  list[0].SetPlatformType(PlatformType::Triangle);
  list[1].SetPlatformType(PlatformType::Square);
  auto levels = std::make_shared<const LevelsData>(std::move(list));
  // Player levels count from 1, so level 2 selects list[1], the square.
  PlayerData::SetPlayerLevel(2);
  RegisterEnemyTemplate(platform);

  PlatformController& controller = LevelBuilder::BuildPlatforms(platform.scene(), nullptr, levels, nullptr);
  for (int i = 0; i < 4; ++i) {
    // Platforms are indexed by the enum's value, and just the current level's one is active.
    EXPECT_EQ(controller.Platforms()[static_cast<size_t>(i)]->ActiveSelf(),
              i == static_cast<int>(PlatformType::Square));
  }
  EnemySpawnController& spawner =
      LevelBuilder::BuildSpawner(platform.scene(), nullptr, levels, kEnemyTemplate, PlatformType::Square);
  Frame();
  ASSERT_NE(spawner.SpawnPath(), nullptr);
  // Compares addresses: the spawner must point into the shared level list, not hold an equal copy.
  EXPECT_EQ(spawner.CurrentLevelData(), &levels->Levels()[1]);
  EXPECT_LT((spawner.SpawnPoint(8) - LevelBuilder::SpawnPoints(PlatformType::Square)[8]).Magnitude(), 0.05f);
}

}  // namespace
}  // namespace LevelsTest
