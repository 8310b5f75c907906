#pragma once

#include "engine/scene3d/Mesh.h"

namespace Engine {

// Builds the renderer's own meshes into a Mesh (replacing what it held). Sizes are in unit space, as
// scene code expects them (see MeshNames): platforms and the capsule are 1 across and stand on y = 0
// with their top at y = 1; the sphere and the cube are 1 across around the origin; the quad lies in
// the ground plane facing up. Triangles are clockwise seen from the front and every vertex carries
// the unit normal of the surface it shades.
class MeshFactory {
 public:
  // Horizontal inset and height of a platform's bevelled rim, in unit space.
  static constexpr float BevelInset = 0.012f;
  static constexpr float BevelHeight = 0.12f;
  static constexpr int CircleSides = 64;

  MeshFactory() = delete;

  // A prism over a regular outline of `sides` corners at radius 0.5, the first corner at
  // `firstCornerAngle` radians from +z, counter-clockwise seen from above: flat top, bevelled rim,
  // walls and bottom. Smooth walls shade the outline as round (the circle).
  static void Platform(Mesh& mesh, int sides, float firstCornerAngle, bool smooth);
  // The four platform shapes, oriented as the level geometry is (the square axis-aligned).
  static void PlatformCircle(Mesh& mesh) { Platform(mesh, CircleSides, 0.0f, true); }
  static void PlatformSquare(Mesh& mesh);
  static void PlatformHexagon(Mesh& mesh) { Platform(mesh, 6, 0.0f, false); }
  static void PlatformTriangle(Mesh& mesh) { Platform(mesh, 3, 0.0f, false); }

  // A capsule meant to be drawn at `aspect` = world width / world height: the caps are shaped in
  // unit space so that they come out round once scaled (an aspect of 1 or more gives a sphere-like
  // body). `segments` around, `capRings` per cap.
  static void Capsule(Mesh& mesh, float aspect, int segments = 24, int capRings = 8);
  // Latitude-longitude sphere of diameter 1.
  static void Sphere(Mesh& mesh, int rings = 16, int segments = 24);
  static void Cube(Mesh& mesh);
  static void Quad(Mesh& mesh);
};

}  // namespace Engine
