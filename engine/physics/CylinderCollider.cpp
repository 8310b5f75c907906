/*
 * Builds the cylinder's world shape from its local size: the larger of the x and z scales widens
 * the radius, and half the scaled height is passed.
 */
#include "engine/physics/CylinderCollider.h"

#include <algorithm>

namespace Engine {

void CylinderCollider::SetRadius(float radius) {
  if (AcceptSize(radius, "radius")) _radius = radius;
}

void CylinderCollider::SetHeight(float height) {
  if (AcceptSize(height, "height")) _height = height;
}

WorldShape CylinderCollider::ComputeWorldShape() const {
  Pose pose = WorldPose();
  return WorldShape::Cylinder(pose.center, pose.axes, _radius * std::max(pose.scale.x, pose.scale.z),
                              _height * pose.scale.y * 0.5f);
}

}  // namespace Engine
