/*
 * Generates a level's geometry from a platform type and a set of options: colliders, meshes, fall
 * triggers, the enemies' path and the spawner. Shapes start as 2D outlines whose y stands for
 * world z, made by RegularPolygon and pushed outwards by CircumradiusOfOffset. The platform uses
 * the plain outline, while the fall triggers and the spawn path use offset ones, so they follow
 * the same shape. The Build methods each open a ConstructionScope, so that objects are configured
 * before they wake. SpawnPoints and BuildSpawnPath both start on the +z axis and run
 * counter-clockwise.
 */
#include "game/enemies/LevelBuilder.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/physics/CylinderCollider.h"
#include "engine/physics/PrismCollider.h"
#include "engine/scene3d/MeshFilter.h"
#include "engine/scene3d/MeshNames.h"
#include "engine/scene3d/MeshRenderer.h"
#include "game/enemies/EnemySpawnController.h"
#include "game/levels/PlatformController.h"

namespace CpiTemplate::Game::Scripts::Levels {

namespace {

using Engine::Vector2;
using Engine::Vector3;
using Models::PlatformType;

constexpr float kPi = 3.14159265358979f;
// The circle's fall triggers: enough sides that the ring hugs the round edge.
constexpr int kCircleTriggerSides = 16;
// Spline control points along the spawn path (corners come on top).
constexpr int kPathSamples = 128;

int Sides(PlatformType type, int circleSides) {
  switch (type) {
    case PlatformType::Square:
      return 4;
    case PlatformType::Hexagon:
      return 6;
    case PlatformType::Triangle:
      return 3;
    case PlatformType::Circle:
    default:
      return circleSides;
  }
}

// Angle of the first corner from +z, counter-clockwise seen from above.
float FirstCornerAngle(PlatformType type) {
  // An eighth of a turn gives the square edges parallel to the axes; the triangle and the hexagon
  // start with a corner on +z.
  return type == PlatformType::Square ? kPi / 4.0f : 0.0f;
}

// (x, z) at `angle` from +z, counter-clockwise seen from above (+z, then -x).
Vector2 AtAngle(float angle, float radius) {
  return {-radius * std::sin(angle), radius * std::cos(angle)};
}

std::vector<Vector2> RegularPolygon(int sides, float firstAngle, float radius) {
  std::vector<Vector2> corners;
  corners.reserve(static_cast<size_t>(sides));
  for (int i = 0; i < sides; ++i) {
    corners.push_back(
        AtAngle(firstAngle + 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides), radius));
  }
  return corners;
}

// The closed outline as a polyline starting on the +z axis: the +z point first, the corners in
// between, and the start again at the end.
std::vector<Vector2> PerimeterFromTop(const std::vector<Vector2>& corners) {
  const size_t n = corners.size();
  // The edge (or corner) crossed by the +z axis: the first corner with x <= 0 after one with x > 0.
  std::vector<Vector2> path;
  // A hexagon has a corner on the axis and yields its 6 corners plus the first again, 7 points. A
  // square is cut in the middle of its top edge and yields that point, 4 corners and the point
  // again, 6 points. The b.y test below keeps out the hexagon's opposite corner, which also has x
  // near 0.
  for (size_t i = 0; i < n; ++i) {
    const Vector2 a = corners[(i + n - 1) % n];
    const Vector2 b = corners[i];
    if (std::fabs(b.x) < 1e-5f && b.y > 0.0f) {
      // A corner on the axis.
      for (size_t j = 0; j <= n; ++j) path.push_back(corners[(i + j) % n]);
      return path;
    }
    if (a.x > 0.0f && b.x < 0.0f && (a.y + b.y) > 0.0f) {
      // Solves x = 0 on the edge: from a = (1, 1) to b = (-1, 1), t is 1 / 2 and the top point is
      // (0, 1).
      const float t = a.x / (a.x - b.x);
      const Vector2 top{0.0f, a.y + (b.y - a.y) * t};
      path.push_back(top);
      for (size_t j = 0; j < n; ++j) path.push_back(corners[(i + j) % n]);
      path.push_back(top);
      return path;
    }
  }
  // No crossing found: start at the first corner instead, still closed. An empty outline stays
  // empty.
  path = corners;
  if (!corners.empty()) path.push_back(corners.front());
  return path;
}

float Length(const std::vector<Vector2>& polyline) {
  float length = 0.0f;
  for (size_t i = 1; i < polyline.size(); ++i) length += (polyline[i] - polyline[i - 1]).Magnitude();
  return length;
}

// The point at `distance` along the polyline.
Vector2 PointAlong(const std::vector<Vector2>& polyline, float distance) {
  for (size_t i = 1; i < polyline.size(); ++i) {
    const float segment = (polyline[i] - polyline[i - 1]).Magnitude();
    // With segments of 3 and 4, distance 5 leaves 2 for the second one and t = 0.5. The last
    // segment takes whatever remains, and t is capped at 1, so rounding cannot carry the point
    // past the end.
    if (distance <= segment || i + 1 == polyline.size()) {
      const float t = segment > 0.0f ? std::fmin(distance / segment, 1.0f) : 0.0f;
      return polyline[i - 1] + (polyline[i] - polyline[i - 1]) * t;
    }
    distance -= segment;
  }
  return polyline.empty() ? Vector2{} : polyline.back();
}

// Corner radius of the outline pushed `distance` outwards. The circle's is the polygon around the
// pushed circle, so that its edges keep at least `distance` from the round edge.
float CircumradiusOfOffset(PlatformType type, float radius, float distance, int sides) {
  // An edge lies at cos(pi / sides) times the corner radius, so corners must move further than
  // edges: a distance of 1 moves a square's corners by about 1.414 and a triangle's by 2. For a
  // circle of radius 5 pushed by 1 with 16 sides, the corners lie at 6 / 0.981, about 6.12.
  const float cosine = std::cos(kPi / static_cast<float>(sides));
  if (type == PlatformType::Circle) return (radius + distance) / cosine;
  return radius + distance / cosine;
}

}  // namespace

const LevelBuilder::Options& LevelBuilder::DefaultOptions() {
  static const Options options;
  return options;
}

float LevelBuilder::Radius(PlatformType type, const Options& options) {
  const auto index = static_cast<size_t>(type);
  return index < options.Radius.size() ? options.Radius[index] : options.Radius[0];
}

float LevelBuilder::Inradius(PlatformType type, const Options& options) {
  const float radius = Radius(type, options);
  if (type == PlatformType::Circle) return radius;
  return radius * std::cos(kPi / static_cast<float>(Sides(type, 0)));
}

std::vector<Vector2> LevelBuilder::Outline(PlatformType type, float radius, int circleSides) {
  return RegularPolygon(Sides(type, circleSides), FirstCornerAngle(type), radius);
}

std::vector<Vector2> LevelBuilder::OffsetOutline(PlatformType type, float radius, float distance,
                                                 int circleSides) {
  const int sides = Sides(type, circleSides);
  return RegularPolygon(sides, FirstCornerAngle(type), CircumradiusOfOffset(type, radius, distance, sides));
}

// Polygon points are spaced evenly by distance along the offset outline, not by angle. k stops one
// step short of the full length, so the starting point does not come twice.
std::vector<Vector3> LevelBuilder::SpawnPoints(PlatformType type, const Options& options) {
  std::vector<Vector3> points;
  points.reserve(SpawnPointCount);
  const float radius = Radius(type, options);
  if (type == PlatformType::Circle) {
    for (int k = 0; k < SpawnPointCount; ++k) {
      const Vector2 p =
          AtAngle(2.0f * kPi * static_cast<float>(k) / SpawnPointCount, radius + options.SpawnPathOffset);
      points.emplace_back(p.x, 0.0f, p.y);
    }
    return points;
  }
  const std::vector<Vector2> path = PerimeterFromTop(OffsetOutline(type, radius, options.SpawnPathOffset));
  const float length = Length(path);
  for (int k = 0; k < SpawnPointCount; ++k) {
    const Vector2 p = PointAlong(path, length * static_cast<float>(k) / SpawnPointCount);
    points.emplace_back(p.x, 0.0f, p.y);
  }
  return points;
}

bool LevelBuilder::IsOnPlatform(PlatformType type, Vector2 point, const Options& options) {
  const float radius = Radius(type, options);
  if (type == PlatformType::Circle) return point.Magnitude() <= radius;
  const std::vector<Vector2> corners = Outline(type, radius);
  // Seen from above x runs right and z up, so the corners turn counter-clockwise in the (x, z) plane
  // and the platform lies to the left of every edge.
  for (size_t i = 0; i < corners.size(); ++i) {
    const Vector2 a = corners[i];
    const Vector2 b = corners[(i + 1) % corners.size()];
    // Positive when the point is left of the edge. For the edge from (1, 1) to (-1, 1), the origin
    // gives 2 and (0, 2) gives -2. The small tolerance counts points on the edge as on the
    // platform despite rounding.
    const float cross = (b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x);
    if (cross < -1e-4f) return false;
  }
  return true;
}

std::string_view LevelBuilder::MeshName(PlatformType type) {
  switch (type) {
    case PlatformType::Square:
      return Engine::MeshNames::PlatformSquare;
    case PlatformType::Hexagon:
      return Engine::MeshNames::PlatformHexagon;
    case PlatformType::Triangle:
      return Engine::MeshNames::PlatformTriangle;
    case PlatformType::Circle:
    default:
      return Engine::MeshNames::PlatformCircle;
  }
}

std::string_view LevelBuilder::ShapeName(PlatformType type) {
  switch (type) {
    case PlatformType::Square:
      return "Square";
    case PlatformType::Hexagon:
      return "Hexagon";
    case PlatformType::Triangle:
      return "Triangle";
    case PlatformType::Circle:
    default:
      return "Circle";
  }
}

Engine::GameObject& LevelBuilder::BuildPlatform(Engine::Scene& scene, Engine::Transform* parent,
                                                PlatformType type, std::shared_ptr<Engine::Material> material,
                                                const Options& options) {
  Engine::Scene::ConstructionScope scope(scene);
  const float radius = Radius(type, options);
  const float thickness = options.Thickness;
  Engine::GameObject& platform = scene.CreateGameObject("Platform/" + std::string(ShapeName(type)), parent);
  platform.transform().SetLocalPosition(Vector3::Zero());

  if (type == PlatformType::Circle) {
    auto& collider = platform.AddComponent<Engine::CylinderCollider>();
    collider.SetRadius(radius);
    collider.SetHeight(thickness);
    // Centred half the thickness down, so the top surface lies at y = 0 of the platform.
    collider.SetCenter({0.0f, -thickness * 0.5f, 0.0f});
  } else {
    auto& collider = platform.AddComponent<Engine::PrismCollider>();
    collider.SetPolygon(Outline(type, radius));
    collider.SetHeight(thickness);
    collider.SetCenter({0.0f, -thickness * 0.5f, 0.0f});
  }

  Engine::GameObject& mesh = scene.CreateGameObject("Mesh", &platform.transform());
  mesh.transform().SetLocalPosition({0.0f, -thickness, 0.0f});
  // Matches the collider if the mesh is one unit across and rises one unit from its origin: radius
  // 5 and thickness 2 scale it by (10, 2, 10) and it spans y from -2 to 0.
  mesh.transform().SetLocalScale({2.0f * radius, thickness, 2.0f * radius});
  mesh.AddComponent<Engine::MeshFilter>(MeshName(type));
  auto& renderer = mesh.AddComponent<Engine::MeshRenderer>();
  if (material) renderer.SetSharedMaterial(std::move(material));

  BuildFallTriggers(scene, &platform.transform(), type, options);
  return platform;
}

PlatformController& LevelBuilder::BuildPlatforms(Engine::Scene& scene, Engine::Transform* parent,
                                                 std::shared_ptr<const Models::LevelsData> levelsData,
                                                 std::shared_ptr<Engine::Material> material,
                                                 const Options& options) {
  Engine::Scene::ConstructionScope scope(scene);
  Engine::GameObject& root = scene.CreateGameObject("Platforms", parent);
  std::array<Engine::Ref<Engine::GameObject>, 4> platforms;
  for (int i = 0; i < 4; ++i) {
    // The slot in the array equals the type's enum value. The material is passed on as a copy of
    // the shared pointer, since the four platforms use the same one; moving it would leave the
    // later ones without.
    platforms[static_cast<size_t>(i)] =
        &BuildPlatform(scene, &root.transform(), static_cast<PlatformType>(i), material, options);
  }
  auto& controller = root.AddComponent<PlatformController>();
  controller.SetLevelsData(std::move(levelsData));
  controller.SetPlatforms(platforms);
  return controller;
}

Engine::SplineComputer& LevelBuilder::BuildSpawnPath(Engine::Scene& scene, Engine::Transform* parent,
                                                     PlatformType type, const Options& options) {
  Engine::Scene::ConstructionScope scope(scene);
  Engine::GameObject& object = scene.CreateGameObject("SpawnPath", parent);
  object.transform().SetLocalPosition(Vector3::Zero());
  const float radius = Radius(type, options);

  std::vector<Vector3> points;
  if (type == PlatformType::Circle) {
    for (int i = 0; i <= kPathSamples; ++i) {
      // The modulo sends i = 128 back to angle 0, so the last point equals the first exactly and
      // the loop closes.
      const Vector2 p = AtAngle(2.0f * kPi * static_cast<float>(i % kPathSamples) / kPathSamples,
                                radius + options.SpawnPathOffset);
      points.emplace_back(p.x, 0.0f, p.y);
    }
  } else {
    // Evenly spaced samples plus the corners, so that the curve keeps to the straight edges.
    const std::vector<Vector2> path = PerimeterFromTop(OffsetOutline(type, radius, options.SpawnPathOffset));
    const float length = Length(path);
    std::vector<std::pair<float, Vector2>> stops;
    float along = 0.0f;
    // Only the points between the two ends: sample 0 below supplies the start, and the closing
    // point is added last.
    for (size_t i = 1; i + 1 < path.size(); ++i) {
      along += (path[i] - path[i - 1]).Magnitude();
      stops.emplace_back(along, path[i]);
    }
    for (int i = 0; i < kPathSamples; ++i) {
      const float at = length * static_cast<float>(i) / kPathSamples;
      stops.emplace_back(at, PointAlong(path, at));
    }
    std::sort(stops.begin(), stops.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [at, p] : stops) {
      const Vector3 point(p.x, 0.0f, p.y);
      // A corner can coincide with a sample: a square's first corner lies at 1/8 of the length, as
      // does sample 16. One of the two is dropped, so the spline gets no pair of equal neighbours.
      if (!points.empty() && (point - points.back()).Magnitude() < 1e-3f) continue;
      points.push_back(point);
    }
    points.emplace_back(path.front().x, 0.0f, path.front().y);
  }
  auto& spline = object.AddComponent<Engine::SplineComputer>();
  spline.SetPoints(points);
  return spline;
}

Engine::GameObject& LevelBuilder::BuildFallTriggers(Engine::Scene& scene, Engine::Transform* parent,
                                                    PlatformType type, const Options& options) {
  Engine::Scene::ConstructionScope scope(scene);
  Engine::GameObject& root = scene.CreateGameObject("FallTriggers", parent);
  root.transform().SetLocalPosition(Vector3::Zero());
  const float radius = Radius(type, options);
  // Both outlines have the same number of corners in the same order, so corner i of one faces
  // corner i of the other.
  const std::vector<Vector2> near = OffsetOutline(type, radius, options.FallTriggerGap, kCircleTriggerSides);
  const std::vector<Vector2> far = OffsetOutline(type, radius, options.FallTriggerReach, kCircleTriggerSides);
  const float height = options.FallTriggerTop - options.FallTriggerBottom;
  const float middle = (options.FallTriggerTop + options.FallTriggerBottom) * 0.5f;
  // One trapezoid for each side; neighbours share a near and a far corner, and j wraps to 0, so
  // the ring has no gap.
  for (size_t i = 0; i < near.size(); ++i) {
    const size_t j = (i + 1) % near.size();
    Engine::GameObject& trigger = scene.CreateGameObject("FallTrigger", &root.transform());
    trigger.SetTag(std::string(FallTriggerTag));
    auto& collider = trigger.AddComponent<Engine::PrismCollider>();
    collider.SetIsTrigger(true);
    collider.SetPolygon({near[i], near[j], far[j], far[i]});
    collider.SetHeight(height);
    collider.SetCenter({0.0f, middle, 0.0f});
  }
  return root;
}

Enemies::EnemySpawnController& LevelBuilder::BuildSpawner(
    Engine::Scene& scene, Engine::Transform* parent, std::shared_ptr<const Models::LevelsData> levelsData,
    std::string enemyTemplatePath, PlatformType type, const Options& options) {
  Engine::Scene::ConstructionScope scope(scene);
  Engine::GameObject& object = scene.CreateGameObject("EnemySpawner", parent);
  object.transform().SetLocalPosition(Vector3::Zero());
  auto& spawner = object.AddComponent<Enemies::EnemySpawnController>();
  spawner.SetLevelsData(std::move(levelsData));
  spawner.SetEnemy(std::move(enemyTemplatePath));
  // The path goes under the spawner's own object because EnemySpawnController::Start searches its
  // children for it.
  BuildSpawnPath(scene, &object.transform(), type, options);
  return spawner;
}

}  // namespace CpiTemplate::Game::Scripts::Levels
