/*
 * Builds the world box from the collider's pose, halving the scaled full size into half extents.
 */
#include "engine/physics/BoxCollider.h"

namespace Engine {

void BoxCollider::SetSize(Vector3 size) {
  // One refused component keeps the whole old size.
  if (AcceptSize(size.x, "size") && AcceptSize(size.y, "size") && AcceptSize(size.z, "size")) _size = size;
}

WorldShape BoxCollider::ComputeWorldShape() const {
  Pose pose = WorldPose();
  return WorldShape::Box(pose.center, pose.axes, Vector3::Scale(_size, pose.scale) * 0.5f);
}

}  // namespace Engine
