/*
 * Reduces a capsule to a world-space core segment and a radius, with the caps lying beyond the
 * segment's ends.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

namespace Engine {

void CapsuleCollider::SetRadius(float radius) {
  if (AcceptSize(radius, "radius")) _radius = radius;
}

void CapsuleCollider::SetHeight(float height) {
  if (AcceptSize(height, "height")) _height = height;
}

WorldShape CapsuleCollider::ComputeWorldShape() const {
  Pose pose = WorldPose();
  const int axis = static_cast<int>(_direction);
  // The remainder picks the other two axes: for Y (1) they are 2 and 0.
  const float radialScale = std::max(pose.scale[(axis + 1) % 3], pose.scale[(axis + 2) % 3]);
  const float radius = _radius * radialScale;
  // Unscaled, radius 0.5 and height 2 give 0.5; height 0.8 would give -0.1 and is clamped to a
  // point.
  const float halfCore = std::max(0.0f, _height * pose.scale[axis] * 0.5f - radius);
  const Vector3 along = pose.axes[axis] * halfCore;
  return WorldShape::Round(pose.center - along, pose.center + along, radius);
}

}  // namespace Engine
