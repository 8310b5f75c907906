/*
 * Checks a convex outline, stores it and turns it into a world-space prism when a shape is
 * requested. Each outline, the constructor's default hexagon included, goes through SetPolygon, so
 * the stored corners run counter-clockwise, the order in which WorldShape::Prism gets outward edge
 * normals. A refused outline or height leaves the previous one in place.
 */
#include "engine/physics/PrismCollider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log/Debug.h"
#include "engine/math/Mathf.h"

namespace Engine {

namespace {

float Cross(Vector2 o, Vector2 a, Vector2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

}  // namespace

PrismCollider::PrismCollider() {
  SetRegularPolygon(6, 0.5f);
}

bool PrismCollider::SetPolygon(const std::vector<Vector2>& corners) {
  const size_t n = corners.size();
  auto refuse = [](const char* why) {
    Debug::LogError(std::string("PrismCollider outline refused: ") + why);
    return false;
  };
  if (n < 3) return refuse("fewer than three corners");
  for (Vector2 v : corners) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return refuse("a corner is not finite");
  }
  // Twice the signed area by the shoelace sum, in double to limit cancellation; it is negative for
  // a clockwise outline.
  double area2 = 0.0;
  for (size_t i = 0; i < n; ++i) {
    Vector2 a = corners[i], b = corners[(i + 1) % n];
    area2 += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  if (std::fabs(area2) < 1e-8) return refuse("zero area");
  std::vector<Vector2> ccw = corners;
  if (area2 < 0.0) std::reverse(ccw.begin(), ccw.end());
  // Convex and simple: every corner lies on the inner side of every edge (a star fails this).
  const float tolerance = 1e-5f;
  // Cross gives twice a triangle's area, so the tolerance is an area, not a distance. Corners in
  // the middle of a straight side give 0 and are accepted.
  for (size_t i = 0; i < n; ++i) {
    Vector2 a = ccw[i], b = ccw[(i + 1) % n];
    if ((b - a).SqrMagnitude() <= 0.0f) return refuse("two consecutive corners coincide");
    for (size_t j = 0; j < n; ++j) {
      if (Cross(a, b, ccw[j]) < -tolerance) return refuse("not convex");
    }
  }
  _polygon = std::move(ccw);
  return true;
}

bool PrismCollider::SetRegularPolygon(int sides, float radius) {
  if (sides < 3 || !AcceptSize(radius, "radius")) {
    if (sides < 3) Debug::LogError("PrismCollider outline refused: fewer than three sides");
    return false;
  }
  std::vector<Vector2> corners;
  for (int k = 0; k < sides; ++k) {
    float angle = 2.0f * Mathf::PI * static_cast<float>(k) / static_cast<float>(sides);
    // Sine on x and cosine on z make the corners run clockwise from +z. SetPolygon sees the
    // negative area and reverses them, so Polygon() begins with the last corner made here.
    corners.emplace_back(radius * std::sin(angle), radius * std::cos(angle));
  }
  return SetPolygon(corners);
}

void PrismCollider::SetHeight(float height) {
  if (AcceptSize(height, "height")) _height = height;
}

WorldShape PrismCollider::ComputeWorldShape() const {
  Pose pose = WorldPose();
  std::vector<Vector2> scaled = _polygon;
  for (Vector2& v : scaled) {
    // The outline's y component holds local z, hence scale.z below.
    v.x *= pose.scale.x;
    v.y *= pose.scale.z;
  }
  return WorldShape::Prism(pose.center, pose.axes, std::move(scaled), _height * pose.scale.y * 0.5f);
}

}  // namespace Engine
