#pragma once

#include <vector>

#include "engine/math/Vector2.h"
#include "engine/physics/Collider.h"

namespace Engine {

// A convex polygon of the local x-z plane extruded along the object's up axis, centred on Center():
// the square, hexagonal and triangular platforms. Starts as a regular hexagon of radius 0.5, height 2.
class PrismCollider : public Collider {
 public:
  PrismCollider();

  // Corners as Vector2(x, z), in either winding. Refused (with an error in the log, keeping the old
  // outline) unless there are at least three finite corners forming a convex polygon of non-zero area.
  bool SetPolygon(const std::vector<Vector2>& corners);
  // A regular polygon (sides >= 3) with its corners at the radius, the first one on the local +z axis.
  bool SetRegularPolygon(int sides, float radius);
  // Counter-clockwise in the (x, z) plane.
  const std::vector<Vector2>& Polygon() const { return _polygon; }
  float Height() const { return _height; }
  void SetHeight(float height);

  WorldShape ComputeWorldShape() const override;

 private:
  std::vector<Vector2> _polygon;
  float _height = 2.0f;
};

}  // namespace Engine
