#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

// A capsule around Center() along a local axis: Height() is end to end, caps included (a height below
// twice the radius gives a sphere). The radius scales by the larger of the two other axes' scale.
class CapsuleCollider : public Collider {
 public:
  enum class Axis { X = 0, Y = 1, Z = 2 };

  float Radius() const { return _radius; }
  void SetRadius(float radius);
  float Height() const { return _height; }
  void SetHeight(float height);
  Axis Direction() const { return _direction; }
  void SetDirection(Axis direction) { _direction = direction; }

  WorldShape ComputeWorldShape() const override;

 private:
  float _radius = 0.5f;
  float _height = 2.0f;
  Axis _direction = Axis::Y;
};

}  // namespace Engine
