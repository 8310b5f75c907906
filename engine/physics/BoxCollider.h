#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace Engine {

// A box of the given size around Center(), turned and scaled with the object.
class BoxCollider : public Collider {
 public:
  Vector3 Size() const { return _size; }
  void SetSize(Vector3 size);

  WorldShape ComputeWorldShape() const override;

 private:
  Vector3 _size = Vector3::One();
};

}  // namespace Engine
