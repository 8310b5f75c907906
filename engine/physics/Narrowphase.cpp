#include "engine/physics/Narrowphase.h"

#include <cmath>
#include <limits>
#include <vector>

#include "engine/math/Mathf.h"

namespace Engine {

namespace {

constexpr float kTinySqr = 1e-18f;
constexpr int kGoldenSteps = 24;

Vector3 Lerp(Vector3 a, Vector3 b, float t) {
  return a + (b - a) * t;
}

// Closest points of segments p1-q1 and p2-q2 (after Ericson, Real-Time Collision Detection 5.1.9).
void ClosestOnSegments(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, Vector3& c1, Vector3& c2) {
  const float eps = 1e-12f;
  Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  float a = Vector3::Dot(d1, d1), e = Vector3::Dot(d2, d2), f = Vector3::Dot(d2, r);
  float s = 0.0f, t = 0.0f;
  if (a <= eps && e <= eps) {
    s = t = 0.0f;
  } else if (a <= eps) {
    t = Mathf::Clamp01(f / e);
  } else {
    float c = Vector3::Dot(d1, r);
    if (e <= eps) {
      s = Mathf::Clamp01(-c / a);
    } else {
      float b = Vector3::Dot(d1, d2);
      float denom = a * e - b * b;
      s = denom > eps ? Mathf::Clamp01((b * f - c * e) / denom) : 0.0f;
      t = (b * s + f) / e;
      if (t < 0.0f) {
        t = 0.0f;
        s = Mathf::Clamp01(-c / a);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = Mathf::Clamp01((b - c) / a);
      }
    }
  }
  c1 = p1 + d1 * s;
  c2 = p2 + d2 * t;
}

Narrowphase::Result RoundRound(const WorldShape& a, const WorldShape& b) {
  Vector3 ca, cb;
  ClosestOnSegments(a.a, a.b, b.a, b.b, ca, cb);
  Vector3 diff = ca - cb;
  float d = diff.Magnitude();
  // Coincident cores: push straight up, deterministically.
  Vector3 n = d * d > kTinySqr ? diff / d : Vector3::Up();
  Narrowphase::Result r;
  r.separation = d - a.radius - b.radius;
  r.normal = n;
  r.point = cb + n * b.radius;
  return r;
}

Narrowphase::Result Finish(const WorldShape::Surface& nearest, const WorldShape& round) {
  Narrowphase::Result r;
  r.separation = nearest.distance - round.radius;
  r.normal = nearest.normal;
  r.point = nearest.point;
  return r;
}

// Normal points from the solid toward the round shape; the point is on the solid's surface.
Narrowphase::Result RoundSolid(const WorldShape& round, const WorldShape& solid) {
  auto at = [&](float t) { return solid.NearestSurface(Lerp(round.a, round.b, t)); };
  WorldShape::Surface best;
  if ((round.b - round.a).SqrMagnitude() <= kTinySqr) {
    best = at(0.0f);
  } else {
    // The distance is convex along the core: when it rises from an end, that end is the minimum
    // (the upright capsule on the ground, the common case, costs four queries).
    const float step = 1e-3f;
    WorldShape::Surface start = at(0.0f), end = at(1.0f);
    if (start.distance <= end.distance && at(step).distance >= start.distance) return Finish(start, round);
    if (end.distance < start.distance && at(1.0f - step).distance >= end.distance) return Finish(end, round);
    const float g = 0.618034f;
    float lo = 0.0f, hi = 1.0f;
    float x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    float f1 = at(x1).distance, f2 = at(x2).distance;
    for (int i = 0; i < kGoldenSteps; ++i) {
      if (f1 <= f2) {
        hi = x2;
        x2 = x1;
        f2 = f1;
        x1 = hi - g * (hi - lo);
        f1 = at(x1).distance;
      } else {
        lo = x1;
        x1 = x2;
        f1 = f2;
        x2 = lo + g * (hi - lo);
        f2 = at(x2).distance;
      }
    }
    // The search never lands exactly on an end; ends win only when strictly deeper.
    best = at((lo + hi) * 0.5f);
    if (start.distance < best.distance) best = start;
    if (end.distance < best.distance) best = end;
  }
  return Finish(best, round);
}

struct Projection {
  float min = std::numeric_limits<float>::infinity();
  float max = -std::numeric_limits<float>::infinity();
};

Projection Project(const std::vector<Vector3>& vertices, Vector3 axis) {
  Projection p;
  for (const Vector3& v : vertices) {
    float d = Vector3::Dot(v, axis);
    p.min = std::min(p.min, d);
    p.max = std::max(p.max, d);
  }
  return p;
}

Narrowphase::Result SolidSolid(const WorldShape& a, const WorldShape& b) {
  std::vector<Vector3> va, fa, ea, vb, fb, eb;
  a.Polyhedron(va, fa, ea);
  b.Polyhedron(vb, fb, eb);
  if (va.empty() || vb.empty()) return {std::numeric_limits<float>::infinity(), Vector3::Up(), a.center};
  std::vector<Vector3> axes = fa;
  axes.insert(axes.end(), fb.begin(), fb.end());
  for (const Vector3& x : ea) {
    for (const Vector3& y : eb) {
      Vector3 c = Vector3::Cross(x, y);
      float len = c.Magnitude();
      if (len > 1e-4f) axes.push_back(c / len);
    }
  }
  // Minimum overlap over all axes (negative: the largest gap found).
  float bestOverlap = std::numeric_limits<float>::infinity();
  float bestGap = -std::numeric_limits<float>::infinity();
  Vector3 overlapNormal = Vector3::Up(), gapNormal = Vector3::Up();
  for (const Vector3& axis : axes) {
    Projection pa = Project(va, axis), pb = Project(vb, axis);
    float pushPositive = pb.max - pa.min;
    float pushNegative = pa.max - pb.min;
    float overlap = std::min(pushPositive, pushNegative);
    Vector3 n = pushPositive <= pushNegative ? axis : -axis;
    if (overlap < 0.0f) {
      if (-overlap > bestGap) {
        bestGap = -overlap;
        gapNormal = n;
      }
    } else if (overlap < bestOverlap) {
      bestOverlap = overlap;
      overlapNormal = n;
    }
  }
  Narrowphase::Result r;
  if (bestGap > -std::numeric_limits<float>::infinity()) {
    r.separation = bestGap;
    r.normal = gapNormal;
  } else {
    r.separation = -bestOverlap;
    r.normal = overlapNormal;
  }
  // The contact point: the centroid of the corners of each inside the other (else the midpoint of the
  // two nearest supports), moved onto b's furthest reach along the normal.
  const float tolerance = 1e-4f;
  Vector3 sum;
  int count = 0;
  for (const Vector3& v : va) {
    if (b.NearestSurface(v).distance <= tolerance) {
      sum += v;
      ++count;
    }
  }
  for (const Vector3& v : vb) {
    if (a.NearestSurface(v).distance <= tolerance) {
      sum += v;
      ++count;
    }
  }
  if (count > 0) {
    r.point = sum / static_cast<float>(count);
  } else {
    Vector3 supportA = va.front(), supportB = vb.front();
    for (const Vector3& v : va) {
      if (Vector3::Dot(v, r.normal) < Vector3::Dot(supportA, r.normal)) supportA = v;
    }
    for (const Vector3& v : vb) {
      if (Vector3::Dot(v, r.normal) > Vector3::Dot(supportB, r.normal)) supportB = v;
    }
    r.point = (supportA + supportB) * 0.5f;
  }
  const float reach = Project(vb, r.normal).max;
  r.point += r.normal * (reach - Vector3::Dot(r.point, r.normal));
  return r;
}

}  // namespace

Narrowphase::Result Narrowphase::Contact(const WorldShape& a, const WorldShape& b) {
  if (a.IsRound() && b.IsRound()) return RoundRound(a, b);
  if (a.IsRound()) return RoundSolid(a, b);
  if (b.IsRound()) {
    Result r = RoundSolid(b, a);
    r.normal = -r.normal;
    // From a's surface to b's: b reaches |separation| past it when they overlap.
    r.point = r.point - r.normal * r.separation;
    return r;
  }
  return SolidSolid(a, b);
}

}  // namespace Engine
