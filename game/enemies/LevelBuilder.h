#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene3d/Material.h"
#include "engine/spline/SplineComputer.h"
#include "game/levels/LevelsData.h"
#include "game/levels/PlatformType.h"

namespace CpiTemplate::Game::Scripts::Enemies {
class EnemySpawnController;
}

namespace CpiTemplate::Game::Scripts::Levels {

class PlatformController;

// Builds the level geometry that level templates are made of: the platform of each shape, the fall
// triggers beyond its edges and the enemies' spawn path along them. The scene's other objects
// (player, enemy template, camera, confetti) are the templates' own.
//
// Geometry. The world origin is the platform's centre and y = 0 its top surface; the player stands
// at the origin and enemies walk at height 0. Each shape is a regular outline in the x-z plane given
// by its radius (centre to corner; the circle's radius), with a corner (or, for the circle, the first
// spawn point) on the +z axis; the square is axis-aligned. The platform is `Thickness` deep.
//
// Meshes. A platform object holds a static collider of the exact outline; its child "Mesh" draws
// MeshNames::Platform<Shape>, scaled by (2 * radius, Thickness, 2 * radius) and standing at
// y = -Thickness: the built-in meshes are expected to be 1 unit tall and 1 across their
// circumscribed circle (corners at radius 0.5, the same orientation as above).
//
// Spawn path. A closed SplineComputer along the outline pushed SpawnPathOffset outwards, at y = 0:
// spawn point k (k / 32 of its length, the spawner's rule) runs from the +z point counter-clockwise
// seen from above (+z, then -x, -z, +x), so 0, 8, 16 and 24 are a quarter turn apart. Point 32 and
// beyond is the path's end, which is its start again.
//
// Fall triggers. Trigger prisms tagged "FallTrigger" around the outline, from FallTriggerGap beyond
// the edge to FallTriggerReach beyond it, and from FallTriggerBottom up to FallTriggerTop: an enemy
// knocked over the edge enters one (hit enemies fall and die there); one climbing at the spawn path
// is not inside any. They are children of their platform object, so only the shown shape's count.
//
// Typical template code:
//   auto& platforms = LevelBuilder::BuildPlatforms(scene, &root.transform(), levelsData, material);
//   auto& spawner = LevelBuilder::BuildSpawner(scene, &root.transform(), levelsData, "Enemies/Enemy",
//                                              levelsData->Levels()[i].PlatformType());
class LevelBuilder {
 public:
  static constexpr std::string_view FallTriggerTag = "FallTrigger";
  static constexpr int SpawnPointCount = 32;

  struct Options {
    // Centre to corner, per PlatformType value (Circle, Square, Hexagon, Triangle).
    std::array<float, 4> Radius = {4.0f, 4.95f, 4.2f, 5.0f};
    float Thickness = 1.0f;
    float SpawnPathOffset = 0.5f;
    float FallTriggerGap = 1.0f;
    float FallTriggerReach = 40.0f;
    float FallTriggerTop = 3.0f;
    float FallTriggerBottom = -40.0f;
  };

  LevelBuilder() = delete;

  static const Options& DefaultOptions();
  static float Radius(Models::PlatformType type, const Options& options = DefaultOptions());
  // The distance from the centre to the middle of an edge (the circle's radius).
  static float Inradius(Models::PlatformType type, const Options& options = DefaultOptions());
  // Corners of the outline at that radius, counter-clockwise seen from above, first on +z. The circle
  // is approximated by `circleSides` corners.
  static std::vector<Engine::Vector2> Outline(Models::PlatformType type, float radius, int circleSides = 64);
  // The outline pushed `distance` outwards, every edge moved along its normal.
  static std::vector<Engine::Vector2> OffsetOutline(Models::PlatformType type, float radius, float distance,
                                                    int circleSides = 64);
  // The 32 spawn points (x, 0, z) of the shape, evenly spaced along its spawn path.
  static std::vector<Engine::Vector3> SpawnPoints(Models::PlatformType type,
                                                  const Options& options = DefaultOptions());
  // Whether (x, z) lies on the platform (its outline, edges included).
  static bool IsOnPlatform(Models::PlatformType type, Engine::Vector2 point,
                           const Options& options = DefaultOptions());

  // "Platform/<Shape>": the static collider, the mesh child and the fall triggers.
  static Engine::GameObject& BuildPlatform(Engine::Scene& scene, Engine::Transform* parent,
                                           Models::PlatformType type,
                                           std::shared_ptr<Engine::Material> material,
                                           const Options& options = DefaultOptions());
  // "Platforms": the four platforms and the PlatformController that shows the current level's one.
  static PlatformController& BuildPlatforms(Engine::Scene& scene, Engine::Transform* parent,
                                            std::shared_ptr<const Models::LevelsData> levelsData,
                                            std::shared_ptr<Engine::Material> material,
                                            const Options& options = DefaultOptions());
  // "SpawnPath": the closed spline along the shape's spawn path, under `parent`.
  static Engine::SplineComputer& BuildSpawnPath(Engine::Scene& scene, Engine::Transform* parent,
                                                Models::PlatformType type,
                                                const Options& options = DefaultOptions());
  // "FallTriggers": the trigger prisms around the shape, under `parent`.
  static Engine::GameObject& BuildFallTriggers(Engine::Scene& scene, Engine::Transform* parent,
                                               Models::PlatformType type,
                                               const Options& options = DefaultOptions());
  // "EnemySpawner" with its spawn path for the shape, spawning the template at `enemyTemplatePath`.
  static Enemies::EnemySpawnController& BuildSpawner(Engine::Scene& scene, Engine::Transform* parent,
                                                     std::shared_ptr<const Models::LevelsData> levelsData,
                                                     std::string enemyTemplatePath, Models::PlatformType type,
                                                     const Options& options = DefaultOptions());

  static std::string_view MeshName(Models::PlatformType type);
  static std::string_view ShapeName(Models::PlatformType type);
};

}  // namespace CpiTemplate::Game::Scripts::Levels
