/*
 * Presents a sphere as a Round shape whose two ends coincide; radius 0.5 under scale (1, 2, 3)
 * becomes 1.5.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

namespace Engine {

void SphereCollider::SetRadius(float radius) {
  if (AcceptSize(radius, "radius")) _radius = radius;
}

WorldShape SphereCollider::ComputeWorldShape() const {
  Pose pose = WorldPose();
  float scale = std::max({pose.scale.x, pose.scale.y, pose.scale.z});
  return WorldShape::Round(pose.center, pose.center, _radius * scale);
}

}  // namespace Engine
