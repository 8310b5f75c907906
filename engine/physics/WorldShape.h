#pragma once

#include <optional>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

// A collider's shape in world space for one physics step. Round shapes are a segment swept by a
// radius (a sphere is a segment of length 0: spheres and capsules). Solids have an orthonormal frame
// and are a box, a cylinder or a prism (a convex polygon extruded along the frame's y axis).
struct WorldShape {
  enum class Kind { Round, Box, Cylinder, Prism };

  // Nearest point of a solid's surface to a query point; distance is negative inside the solid.
  struct Surface {
    float distance = 0.0f;
    Vector3 point;
    Vector3 normal;  // unit, outward
  };
  struct RayEntry {
    float distance = 0.0f;
    Vector3 normal;
  };

  Kind kind = Kind::Round;
  Vector3 a, b;                                                             // Round: the core segment
  float radius = 0.0f;                                                      // Round, Cylinder
  Vector3 center;                                                           // solids
  Vector3 axes[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};  // solids: local x, y, z
  Vector3 halfExtents;  // Box: half the size; Cylinder, Prism: y is half the height
  // Prism: convex, counter-clockwise in the local (x, z) plane, stored as Vector2(x, z).
  std::vector<Vector2> polygon;
  // Prism: the outward unit normal of the edge from corner i to corner i + 1, worked out once per shape
  // rather than at every query.
  std::vector<Vector2> edgeNormals;

  static WorldShape Round(Vector3 a, Vector3 b, float radius);
  static WorldShape Box(Vector3 center, const Vector3 (&axes)[3], Vector3 halfExtents);
  static WorldShape Cylinder(Vector3 center, const Vector3 (&axes)[3], float radius, float halfHeight);
  static WorldShape Prism(Vector3 center, const Vector3 (&axes)[3], std::vector<Vector2> polygon,
                          float halfHeight);

  bool IsRound() const { return kind == Kind::Round; }
  Bounds Aabb() const;
  void Translate(Vector3 delta);
  // Solids only: the nearest surface point to p, with the signed distance.
  Surface NearestSurface(Vector3 p) const;
  // Where the ray enters the shape within maxDistance; a ray that starts inside does not hit.
  std::optional<RayEntry> Raycast(const Ray& ray, float maxDistance) const;
  // Solids as convex polyhedra (a cylinder as a 16-sided prism), for solid-against-solid tests.
  void Polyhedron(std::vector<Vector3>& vertices, std::vector<Vector3>& faceNormals,
                  std::vector<Vector3>& edgeDirections) const;
};

}  // namespace Engine
