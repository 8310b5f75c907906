#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

// A solid cylinder around Center() along the object's up axis (the round platform). Exact against
// spheres, capsules and rays; a 16-sided prism against boxes, prisms and other cylinders.
class CylinderCollider : public Collider {
 public:
  float Radius() const { return _radius; }
  void SetRadius(float radius);
  float Height() const { return _height; }
  void SetHeight(float height);

  WorldShape ComputeWorldShape() const override;

 private:
  float _radius = 0.5f;
  float _height = 2.0f;
};

}  // namespace Engine
