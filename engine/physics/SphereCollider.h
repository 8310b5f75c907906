#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

// A ball of the given radius around Center(); scaled by the largest axis of the object's scale.
class SphereCollider : public Collider {
 public:
  float Radius() const { return _radius; }
  void SetRadius(float radius);

  WorldShape ComputeWorldShape() const override;

 private:
  float _radius = 0.5f;
};

}  // namespace Engine
