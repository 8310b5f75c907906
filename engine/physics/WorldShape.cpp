/*
 * Builds world-space shapes and answers geometric queries on them: bounds, nearest surface point,
 * ray entry, and corners with face and edge directions. A Round shape is a segment with a radius
 * and is handled directly in world space. The other kinds are solved in the local frame given by
 * center and axes, and the results are turned back to world space. Cylinders and prisms share one
 * scheme, a flat region of the local x-z plane combined with a height range along y. Surface
 * distances are negative inside a shape.
 */
#include "engine/physics/WorldShape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/math/Mathf.h"

namespace Engine {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Compared with squared lengths, so it stands for a length of 1e-9. Shorter vectors are not
// divided by their length, as their direction would be mostly rounding error.
constexpr float kShapeTinySqr = 1e-18f;
// A cylinder meets another solid as a prism of this many sides.
constexpr int kCylinderSides = 16;

// Dot products undo ToWorld only while the axes are unit length and perpendicular to each other.
// Under that condition local distances equal world distances, and no result needs rescaling.
Vector3 ToLocal(const WorldShape& s, Vector3 p) {
  Vector3 d = p - s.center;
  return {Vector3::Dot(d, s.axes[0]), Vector3::Dot(d, s.axes[1]), Vector3::Dot(d, s.axes[2])};
}
Vector3 LocalDirection(const WorldShape& s, Vector3 d) {
  return {Vector3::Dot(d, s.axes[0]), Vector3::Dot(d, s.axes[1]), Vector3::Dot(d, s.axes[2])};
}
Vector3 ToWorldDirection(const WorldShape& s, Vector3 l) {
  return s.axes[0] * l.x + s.axes[1] * l.y + s.axes[2] * l.z;
}
Vector3 ToWorld(const WorldShape& s, Vector3 l) {
  return s.center + ToWorldDirection(s, l);
}
// Zero counts as positive, so a point exactly in a middle plane still gets a usable face normal.
float Sign(float v) {
  return v >= 0.0f ? 1.0f : -1.0f;
}

// Signed distance to a convex region of the (x, z) plane, with its nearest boundary point and the
// outward normal there.
struct Region {
  float distance;
  Vector2 nearest;
  Vector2 normal;
};

Region CircleRegion(Vector2 q, float radius) {
  float r = q.Magnitude();
  // At the centre all directions are equally near, so +x is picked instead of dividing by zero.
  Vector2 dir = r * r > kShapeTinySqr ? Vector2(q.x / r, q.y / r) : Vector2(1.0f, 0.0f);
  return {r - radius, Vector2(dir.x * radius, dir.y * radius), dir};
}

// Points outward when the polygon runs counter-clockwise: the bottom edge of a square, direction
// (1, 0), gives (0, -1). An edge of no length gives a zero normal.
Vector2 EdgeNormal(Vector2 v0, Vector2 v1) {
  Vector2 e(v1.x - v0.x, v1.y - v0.y);
  float len = e.Magnitude();
  return len > 0.0f ? Vector2(e.y / len, -e.x / len) : Vector2(0.0f, 0.0f);
}

Region PolygonRegion(Vector2 q, const std::vector<Vector2>& polygon, const std::vector<Vector2>& normals) {
  const size_t n = polygon.size();
  // The largest signed distance to the edge lines tells inside from outside. Inside, it belongs to
  // the nearest edge and is the exact answer.
  float maxDistance = -kInfinity;
  size_t maxEdge = 0;
  for (size_t i = 0; i < n; ++i) {
    Vector2 v0 = polygon[i];
    Vector2 normal = normals[i];
    float d = normal.x * (q.x - v0.x) + normal.y * (q.y - v0.y);
    if (d > maxDistance) {
      maxDistance = d;
      maxEdge = i;
    }
  }
  Vector2 edgeNormal = normals[maxEdge];
  if (maxDistance <= 0.0f) {
    return {maxDistance, Vector2(q.x - edgeNormal.x * maxDistance, q.y - edgeNormal.y * maxDistance),
            edgeNormal};
  }
  // Outside, the line distance is too small near a corner, so the edges are measured as segments.
  // For a square spanning -1 to 1 and the point (2, 2), the lines give 1 but the corner is 1.41
  // away.
  float best = kInfinity;
  Vector2 nearest = q;
  for (size_t i = 0; i < n; ++i) {
    Vector2 v0 = polygon[i], v1 = polygon[(i + 1) % n];
    Vector2 e(v1.x - v0.x, v1.y - v0.y);
    float lenSqr = e.SqrMagnitude();
    float t = lenSqr > 0.0f ? Mathf::Clamp01((e.x * (q.x - v0.x) + e.y * (q.y - v0.y)) / lenSqr) : 0.0f;
    Vector2 p(v0.x + e.x * t, v0.y + e.y * t);
    float dSqr = (q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y);
    if (dSqr < best) {
      best = dSqr;
      nearest = p;
    }
  }
  float distance = std::sqrt(best);
  // If rounding puts the point on the edge itself there is no direction to normalise, and the
  // edge's own normal stands in.
  Vector2 normal =
      distance > 0.0f ? Vector2((q.x - nearest.x) / distance, (q.y - nearest.y) / distance) : edgeNormal;
  return {distance, nearest, normal};
}

// A region of the (x, z) plane extruded over [-H, H] along y.
WorldShape::Surface ExtrudedSurface(const WorldShape& s, Vector3 l, const Region& region) {
  const float halfHeight = s.halfExtents.y;
  // Signed distance to the nearer cap plane, the counterpart of region.distance for the height.
  const float dh = std::fabs(l.y) - halfHeight;
  const float sh = Sign(l.y);
  Vector3 sideNormal(region.normal.x, 0.0f, region.normal.y);
  // Outside the side, a cap or both: limiting the flat part and the height separately gives the
  // nearest point. With radius 1 and half height 1, the point (2, 2, 0) maps to (1, 1, 0) on the
  // rim.
  if (region.distance > 0.0f || dh > 0.0f) {
    Vector2 flat = region.distance > 0.0f ? region.nearest : Vector2(l.x, l.z);
    Vector3 nearest(flat.x, Mathf::Clamp(l.y, -halfHeight, halfHeight), flat.y);
    Vector3 diff = l - nearest;
    float d = diff.Magnitude();
    Vector3 n =
        d * d > kShapeTinySqr ? diff / d : (region.distance > dh ? sideNormal : Vector3(0.0f, sh, 0.0f));
    return {d, ToWorld(s, nearest), ToWorldDirection(s, n)};
  }
  // Inside, both distances are zero or negative and the larger one marks the nearer surface: -0.2
  // to the side beats -0.5 to the cap.
  if (region.distance > dh) {
    Vector3 nearest(region.nearest.x, l.y, region.nearest.y);
    return {region.distance, ToWorld(s, nearest), ToWorldDirection(s, sideNormal)};
  }
  Vector3 nearest(l.x, sh * halfHeight, l.z);
  return {dh, ToWorld(s, nearest), ToWorldDirection(s, Vector3(0.0f, sh, 0.0f))};
}

// Picks the axis on which the point is deepest outside or least deep inside; ties keep the lower
// axis. With half extents (1, 2, 3), the point (0.5, 0, 0) gives -0.5, -2 and -3, so the +x face
// is nearest at distance -0.5.
WorldShape::Surface BoxSurface(const WorldShape& s, Vector3 l) {
  const Vector3 h = s.halfExtents;
  int best = 0;
  float qMax = -kInfinity;
  for (int i = 0; i < 3; ++i) {
    float q = std::fabs(l[i]) - h[i];
    if (q > qMax) {
      qMax = q;
      best = i;
    }
  }
  Vector3 faceNormal;
  faceNormal[best] = Sign(l[best]);
  // Outside, the nearest point may lie on an edge or corner, so all three axes are clamped and the
  // normal follows the difference. The face normal serves only when that difference is too short.
  if (qMax > 0.0f) {
    Vector3 nearest(Mathf::Clamp(l.x, -h.x, h.x), Mathf::Clamp(l.y, -h.y, h.y), Mathf::Clamp(l.z, -h.z, h.z));
    Vector3 diff = l - nearest;
    float d = diff.Magnitude();
    Vector3 n = d * d > kShapeTinySqr ? diff / d : faceNormal;
    return {d, ToWorld(s, nearest), ToWorldDirection(s, n)};
  }
  Vector3 nearest = l;
  nearest[best] = Sign(l[best]) * h[best];
  return {qMax, ToWorld(s, nearest), ToWorldDirection(s, faceNormal)};
}

// The ray's parameter interval inside a convex solid, clipped plane by plane (in local space).
struct Clip {
  float enter = -kInfinity;
  float exit = kInfinity;
  Vector3 normal;  // local, of the plane that gave `enter`
  bool empty = false;

  // Half-space dot(n, p) <= offset.
  void Plane(Vector3 n, float offset, Vector3 origin, Vector3 direction) {
    if (empty) return;
    float denom = Vector3::Dot(n, direction);
    float num = offset - Vector3::Dot(n, origin);
    // A ray parallel to the plane never crosses it, so its origin alone decides: outside rules out
    // the whole solid, inside adds no limit.
    if (denom * denom <= kShapeTinySqr) {
      if (num < 0.0f) empty = true;
      return;
    }
    float t = num / denom;
    // Moving against the outward normal means entering the half-space, otherwise leaving it. The
    // solid is entered at the latest entry, and that plane supplies the normal.
    if (denom < 0.0f) {
      if (t > enter) {
        enter = t;
        normal = n;
      }
    } else {
      exit = std::min(exit, t);
    }
    if (enter > exit) empty = true;
  }
  // Two opposite planes at distance half. From x = -3 along +x with half 1, the first sets exit to
  // 4 and the second sets enter to 2.
  void Slab(int axis, float half, Vector3 origin, Vector3 direction) {
    Vector3 n;
    n[axis] = 1.0f;
    Plane(n, half, origin, direction);
    n[axis] = -1.0f;
    Plane(n, half, origin, direction);
  }
  std::optional<WorldShape::RayEntry> Result(const WorldShape& s, float maxDistance) const {
    // Starting inside (enter < 0) is not a hit, like the mainstream engines' ray casts.
    if (empty || enter < 0.0f || enter > maxDistance || enter > exit) return std::nullopt;
    return WorldShape::RayEntry{enter, ToWorldDirection(s, normal)};
  }
};

// Takes the quadratic's leading coefficient as 1, so direction must have unit length. From (-3, 0,
// 0) along +x toward a unit sphere at the origin, b = -3, c = 8 and disc = 1, giving t = 2.
std::optional<float> RaySphere(Vector3 origin, Vector3 direction, Vector3 center, float radius) {
  Vector3 m = origin - center;
  float b = Vector3::Dot(m, direction);
  float c = Vector3::Dot(m, m) - radius * radius;
  // The origin is outside and the ray is heading away.
  if (c > 0.0f && b > 0.0f) return std::nullopt;
  float disc = b * b - c;
  if (disc < 0.0f) return std::nullopt;
  float t = -b - std::sqrt(disc);
  // The nearer root is behind the origin, which here means the ray starts inside.
  if (t < 0.0f) return std::nullopt;
  return t;
}

float SegmentPointDistanceSqr(Vector3 a, Vector3 b, Vector3 p) {
  Vector3 ab = b - a;
  float lenSqr = ab.SqrMagnitude();
  // Clamping keeps the closest point between the ends; a segment of no length acts as the point a.
  float t = lenSqr > 0.0f ? Mathf::Clamp01(Vector3::Dot(p - a, ab) / lenSqr) : 0.0f;
  return (a + ab * t - p).SqrMagnitude();
}

std::optional<WorldShape::RayEntry> RayRound(const WorldShape& s, const Ray& ray, float maxDistance) {
  const Vector3 o = ray.Origin(), d = ray.Direction();
  // The shape is tested below as two balls and a tube. A ray starting inside one part could still
  // enter another, so an inside start has to be rejected for the whole shape first.
  if (SegmentPointDistanceSqr(s.a, s.b, o) <= s.radius * s.radius) return std::nullopt;
  std::optional<WorldShape::RayEntry> best;
  auto consider = [&](float t, Vector3 normal) {
    if (t <= maxDistance && (!best || t < best->distance)) best = WorldShape::RayEntry{t, normal};
  };
  for (Vector3 c : {s.a, s.b}) {
    if (auto t = RaySphere(o, d, c, s.radius)) consider(*t, (o + d * *t - c).Normalized());
  }
  Vector3 ab = s.b - s.a;
  float length = ab.Magnitude();
  if (length > 0.0f) {
    Vector3 u = ab / length;
    // Removing the part along the axis reduces the tube to a circle seen end-on, solved as a
    // quadratic in t. A ray parallel to the axis leaves qa near zero and is left to the balls.
    Vector3 dPerp = d - u * Vector3::Dot(d, u);
    Vector3 ao = o - s.a;
    Vector3 mPerp = ao - u * Vector3::Dot(ao, u);
    float qa = Vector3::Dot(dPerp, dPerp);
    float qb = Vector3::Dot(mPerp, dPerp);
    float qc = Vector3::Dot(mPerp, mPerp) - s.radius * s.radius;
    float disc = qb * qb - qa * qc;
    if (qa > kShapeTinySqr && disc >= 0.0f) {
      float t = (-qb - std::sqrt(disc)) / qa;
      Vector3 p = o + d * t;
      float along = Vector3::Dot(p - s.a, u);
      // The quadratic describes an endless tube; entries beyond either end are dropped, since only
      // the balls reach there.
      if (t >= 0.0f && along >= 0.0f && along <= length) consider(t, (p - s.a - u * along).Normalized());
    }
  }
  return best;
}

}  // namespace

WorldShape WorldShape::Round(Vector3 a, Vector3 b, float radius) {
  WorldShape s;
  s.kind = Kind::Round;
  s.a = a;
  s.b = b;
  s.radius = radius;
  s.center = (a + b) * 0.5f;
  return s;
}

WorldShape WorldShape::Box(Vector3 center, const Vector3 (&axes)[3], Vector3 halfExtents) {
  WorldShape s;
  s.kind = Kind::Box;
  s.center = center;
  std::copy(std::begin(axes), std::end(axes), s.axes);
  s.halfExtents = halfExtents;
  return s;
}

WorldShape WorldShape::Cylinder(Vector3 center, const Vector3 (&axes)[3], float radius, float halfHeight) {
  WorldShape s;
  s.kind = Kind::Cylinder;
  s.center = center;
  std::copy(std::begin(axes), std::end(axes), s.axes);
  s.radius = radius;
  s.halfExtents = Vector3(radius, halfHeight, radius);
  return s;
}

// The polygon stays in local coordinates and must run counter-clockwise for its normals to point
// outward. Only the y half extent is set to a size for this kind; x and z stay 0.
WorldShape WorldShape::Prism(Vector3 center, const Vector3 (&axes)[3], std::vector<Vector2> polygon,
                             float halfHeight) {
  WorldShape s;
  s.kind = Kind::Prism;
  s.center = center;
  std::copy(std::begin(axes), std::end(axes), s.axes);
  s.polygon = std::move(polygon);
  const size_t n = s.polygon.size();
  s.edgeNormals.reserve(n);
  for (size_t i = 0; i < n; ++i) s.edgeNormals.push_back(EdgeNormal(s.polygon[i], s.polygon[(i + 1) % n]));
  s.halfExtents = Vector3(0.0f, halfHeight, 0.0f);
  return s;
}

Bounds WorldShape::Aabb() const {
  switch (kind) {
    case Kind::Round: {
      Vector3 r(radius, radius, radius);
      return Bounds::FromMinMax(Vector3::Min(a, b) - r, Vector3::Max(a, b) + r);
    }
    case Kind::Box: {
      Vector3 e;
      for (int j = 0; j < 3; ++j) {
        // A box reaches along a world axis as far as its three half edges projected on it, added
        // up. A unit half-extent box turned 45 degrees about y reaches 0.707 + 0.707 = 1.414 along
        // x.
        e[j] = std::fabs(axes[0][j]) * halfExtents.x + std::fabs(axes[1][j]) * halfExtents.y +
               std::fabs(axes[2][j]) * halfExtents.z;
      }
      return {center, e};
    }
    case Kind::Cylinder: {
      Vector3 e;
      const Vector3 u = axes[1];
      for (int j = 0; j < 3; ++j) {
        // The axis adds its projected half height and the cap disc adds radius times the sine of
        // its tilt. An upright cylinder thus reaches halfHeight along y and radius along x. The
        // max keeps rounding in u[j] from putting a negative number under the root.
        e[j] = std::fabs(u[j]) * halfExtents.y + radius * std::sqrt(std::max(0.0f, 1.0f - u[j] * u[j]));
      }
      return {center, e};
    }
    case Kind::Prism: {
      Vector3 lo = Vector3::PositiveInfinity(), hi = Vector3::NegativeInfinity();
      for (Vector2 v : polygon) {
        for (float y : {-halfExtents.y, halfExtents.y}) {
          Vector3 p = ToWorld(*this, Vector3(v.x, y, v.y));
          lo = Vector3::Min(lo, p);
          hi = Vector3::Max(hi, p);
        }
      }
      return Bounds::FromMinMax(lo, hi);
    }
  }
  return {};
}

// Moves the anchors of all kinds without checking which are in use. The outline, normals and axes
// are relative to center and need no change.
void WorldShape::Translate(Vector3 delta) {
  a += delta;
  b += delta;
  center += delta;
}

WorldShape::Surface WorldShape::NearestSurface(Vector3 p) const {
  Vector3 l = ToLocal(*this, p);
  switch (kind) {
    case Kind::Box:
      return BoxSurface(*this, l);
    case Kind::Cylinder:
      return ExtrudedSurface(*this, l, CircleRegion(Vector2(l.x, l.z), radius));
    case Kind::Prism:
      return ExtrudedSurface(*this, l, PolygonRegion(Vector2(l.x, l.z), polygon, edgeNormals));
    case Kind::Round:
      break;
  }
  // A round shape is not a solid for this query; answer as a sphere around the segment.
  Vector3 ab = b - a;
  float lenSqr = ab.SqrMagnitude();
  Vector3 core = a + ab * (lenSqr > 0.0f ? Mathf::Clamp01(Vector3::Dot(p - a, ab) / lenSqr) : 0.0f);
  Vector3 diff = p - core;
  float d = diff.Magnitude();
  // A point on the segment itself has no direction away from it, so up is used.
  Vector3 n = d * d > kShapeTinySqr ? diff / d : Vector3::Up();
  return {d - radius, core + n * radius, n};
}

std::optional<WorldShape::RayEntry> WorldShape::Raycast(const Ray& ray, float maxDistance) const {
  if (kind == Kind::Round) return RayRound(*this, ray, maxDistance);
  // The change of frame keeps lengths, so a parameter found on the local ray is also the distance
  // on the world ray.
  const Vector3 o = ToLocal(*this, ray.Origin());
  const Vector3 d = LocalDirection(*this, ray.Direction());
  Clip clip;
  switch (kind) {
    case Kind::Box:
      for (int i = 0; i < 3; ++i) clip.Slab(i, halfExtents[i], o, d);
      return clip.Result(*this, maxDistance);
    case Kind::Prism:
      clip.Slab(1, halfExtents.y, o, d);
      for (size_t i = 0; i < polygon.size(); ++i) {
        Vector2 v0 = polygon[i];
        Vector2 n = edgeNormals[i];
        // Any point of an edge gives the same plane offset, so its first corner will do.
        clip.Plane(Vector3(n.x, 0.0f, n.y), n.x * v0.x + n.y * v0.y, o, d);
      }
      return clip.Result(*this, maxDistance);
    case Kind::Cylinder: {
      clip.Slab(1, halfExtents.y, o, d);
      if (clip.empty) return std::nullopt;
      float qa = d.x * d.x + d.z * d.z;
      float qb = o.x * d.x + o.z * d.z;
      float qc = o.x * o.x + o.z * o.z - radius * radius;
      // The ray runs along the axis and never crosses the side: it is either outside the circle
      // for good or limited by the caps alone.
      if (qa <= kShapeTinySqr) {
        if (qc > 0.0f) return std::nullopt;
        return clip.Result(*this, maxDistance);
      }
      float disc = qb * qb - qa * qc;
      if (disc < 0.0f) return std::nullopt;
      float root = std::sqrt(disc);
      float t0 = (-qb - root) / qa, t1 = (-qb + root) / qa;
      // The side replaces the entry only when it is crossed after the cap plane; otherwise the ray
      // comes in through the cap and keeps that normal.
      if (t0 > clip.enter) {
        clip.enter = t0;
        Vector3 p = o + d * t0;
        clip.normal = Vector3(p.x, 0.0f, p.z).Normalized();
      }
      // This can bring exit before enter without setting empty; the enter > exit test in Result
      // turns that case into a miss.
      clip.exit = std::min(clip.exit, t1);
      return clip.Result(*this, maxDistance);
    }
    case Kind::Round:
      break;
  }
  return std::nullopt;
}

void WorldShape::Polyhedron(std::vector<Vector3>& vertices, std::vector<Vector3>& faceNormals,
                            std::vector<Vector3>& edgeDirections) const {
  vertices.clear();
  faceNormals.clear();
  edgeDirections.clear();
  if (kind == Kind::Box) {
    // The low three bits of i choose the signs of x, y and z: i = 5 gives (+x, -y, +z).
    for (int i = 0; i < 8; ++i) {
      Vector3 l((i & 1) ? halfExtents.x : -halfExtents.x, (i & 2) ? halfExtents.y : -halfExtents.y,
                (i & 4) ? halfExtents.z : -halfExtents.z);
      vertices.push_back(ToWorld(*this, l));
    }
    // Opposite faces and parallel edges share a direction, so three axes cover six faces and
    // twelve edges.
    faceNormals.assign(std::begin(axes), std::end(axes));
    edgeDirections.assign(std::begin(axes), std::end(axes));
    return;
  }
  // A round shape has no flat faces, so the lists stay empty.
  if (kind == Kind::Round) return;
  std::vector<Vector2> circle;
  const std::vector<Vector2>* outline = &polygon;
  if (kind == Kind::Cylinder) {
    // The corners lie on the true circle, so the flat sides run slightly inside it, down to about
    // 0.98 of the radius mid-side. Cosine on x and sine on z go counter-clockwise, as EdgeNormal
    // needs.
    for (int i = 0; i < kCylinderSides; ++i) {
      float angle = 2.0f * Mathf::PI * static_cast<float>(i) / kCylinderSides;
      circle.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
    }
    outline = &circle;
  }
  const size_t n = outline->size();
  for (size_t i = 0; i < n; ++i) {
    Vector2 v0 = (*outline)[i], v1 = (*outline)[(i + 1) % n];
    vertices.push_back(ToWorld(*this, Vector3(v0.x, -halfExtents.y, v0.y)));
    vertices.push_back(ToWorld(*this, Vector3(v0.x, halfExtents.y, v0.y)));
    Vector2 normal = EdgeNormal(v0, v1);
    faceNormals.push_back(ToWorldDirection(*this, Vector3(normal.x, 0.0f, normal.y)));
    edgeDirections.push_back(ToWorldDirection(*this, Vector3(v1.x - v0.x, 0.0f, v1.y - v0.y)).Normalized());
  }
  // One entry stands for both caps, and the next for all upright edges. A hexagonal prism yields
  // 12 vertices, 7 normals and 7 edge directions.
  faceNormals.push_back(axes[1]);
  edgeDirections.push_back(axes[1]);
}

}  // namespace Engine
