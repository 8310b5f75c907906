/*
 * Turns control points into a curve that is sampled by fraction of its length. Changing the points
 * raises _version; evaluation starts with Rebuild, which compares versions and, when they differ,
 * recomputes the distinct points, one cubic per span and a table of cumulative arc length. Locate
 * maps a fraction through that table to a segment and its parameter, where the cubic is evaluated.
 * The caches are mutable, so a const evaluation may write them.
 */
#include "engine/spline/SplineComputer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/math/Mathf.h"

namespace Engine {

namespace {

constexpr float SamePointDistance = 1e-5f;

bool IsFinite(Vector3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

float Clamp01(float percent) {
  // NaN reads as the start.
  return percent > 0.0f ? (percent < 1.0f ? percent : 1.0f) : 0.0f;
}

}  // namespace

void SplineComputer::SetPointCount(size_t count) {
  // An unchanged count leaves the version alone, so nothing that compares versions rebuilds for
  // it.
  if (count == _points.size()) return;
  Vector3 fill = _points.empty() ? Vector3::Zero() : _points.back();
  _points.resize(count, fill);
  Changed();
}

Vector3 SplineComputer::PointPosition(size_t index) const {
  if (index >= _points.size()) {
    Debug::LogError("SplineComputer '" + name() + "': point " + std::to_string(index) + " of " +
                    std::to_string(_points.size()));
    return Vector3::Zero();
  }
  return _points[index];
}

void SplineComputer::SetPointPosition(size_t index, Vector3 localPosition) {
  if (index >= _points.size()) {
    Debug::LogError("SplineComputer '" + name() + "': point " + std::to_string(index) + " of " +
                    std::to_string(_points.size()));
    return;
  }
  if (!IsFinite(localPosition)) {
    Debug::LogError("SplineComputer '" + name() + "': refused a non-finite point position");
    return;
  }
  Vector3& point = _points[index];
  if (point.x == localPosition.x && point.y == localPosition.y && point.z == localPosition.z) return;
  point = localPosition;
  Changed();
}

void SplineComputer::SetPoints(std::span<const Vector3> localPoints) {
  // All points are checked before any is stored, so a refusal leaves the old curve whole.
  for (const Vector3& p : localPoints) {
    if (!IsFinite(p)) {
      Debug::LogError("SplineComputer '" + name() + "': refused a non-finite point position");
      return;
    }
  }
  _points.assign(localPoints.begin(), localPoints.end());
  Changed();
}

void SplineComputer::Rebuild() const {
  // _version starts at 1 and _builtVersion at 0, so the first call builds even if no setter ran.
  if (_builtVersion == _version) return;
  _builtVersion = _version;

  _distinct.clear();
  for (const Vector3& p : _points) {
    // Measured from the last point kept, not the last one read, so a run of tiny steps still adds
    // a point once it has moved far enough.
    if (_distinct.empty() || Vector3::Distance(_distinct.back(), p) >= SamePointDistance)
      _distinct.push_back(p);
  }

  _segments.clear();
  _arc.clear();
  size_t n = _distinct.size();
  // Leaves _segments and _arc empty; callers test for that before using Locate.
  if (n < 2) return;

  for (size_t i = 0; i + 1 < n; ++i) {
    Vector3 p1 = _distinct[i];
    Vector3 p2 = _distinct[i + 1];
    // Mirrored neighbours at the ends make the curve leave and reach them straight.
    Vector3 p0 = i > 0 ? _distinct[i - 1] : p1 * 2.0f - p2;
    Vector3 p3 = i + 2 < n ? _distinct[i + 2] : p2 * 2.0f - p1;
    // Centripetal knot spacing: the square root of each chord. Neighbours are distinct, so none is 0.
    float d0 = std::sqrt(Vector3::Distance(p0, p1));
    float d1 = std::sqrt(Vector3::Distance(p1, p2));
    float d2 = std::sqrt(Vector3::Distance(p2, p3));
    if (d0 < 1e-6f) d0 = d1;
    if (d2 < 1e-6f) d2 = d1;
    // Tangents of the non-uniform spline, scaled to this segment's unit parameter (Hermite form).
    Vector3 m1 = ((p1 - p0) / d0 - (p2 - p0) / (d0 + d1) + (p2 - p1) / d1) * d1;
    Vector3 m2 = ((p2 - p1) / d1 - (p3 - p1) / (d1 + d2) + (p3 - p2) / d2) * d1;
    Segment s;
    s.d = p1;
    s.c = m1;
    // Chosen so that p(0) = p1, p(1) = p2, p'(0) = m1 and p'(1) = m2. For two lone points at 0 and
    // 4, m1 = m2 = 4, so a and b vanish and p(u) = 4u.
    s.b = p1 * -3.0f + p2 * 3.0f - m1 * 2.0f - m2;
    s.a = p1 * 2.0f - p2 * 2.0f + m1 + m2;
    _segments.push_back(s);
  }

  float length = 0.0f;
  _arc.push_back(0.0f);
  // Sums the chords between samples. Sample k of segment i lands at _arc[i * 16 + k], so two
  // segments give 33 entries; Locate relies on this layout.
  for (const Segment& s : _segments) {
    Vector3 previous = s.d;
    for (int k = 1; k <= SamplesPerSegment; ++k) {
      float u = static_cast<float>(k) / SamplesPerSegment;
      Vector3 p = ((s.a * u + s.b) * u + s.c) * u + s.d;
      length += Vector3::Distance(previous, p);
      _arc.push_back(length);
      previous = p;
    }
  }
}

// Needs a finished Rebuild with at least one segment, since it reads _arc.back(). For two points 4
// apart the samples lie 0.25 apart: percent 0.3 gives target 1.2, j = 4, frac = 0.8 and u = 4.8 /
// 16 = 0.3.
void SplineComputer::Locate(float percent, size_t& segment, float& u) const {
  float target = Clamp01(percent) * _arc.back();
  // The last sample whose arc length does not pass the target.
  auto it = std::upper_bound(_arc.begin(), _arc.end(), target);
  size_t j = it == _arc.begin() ? 0 : static_cast<size_t>(it - _arc.begin()) - 1;
  // At percent 1 the search runs off the end and j would be the last entry, which has no
  // successor. Capped, it is the last interval with frac 1, so u comes out as 1.
  j = std::min(j, _arc.size() - 2);
  float span = _arc[j + 1] - _arc[j];
  float frac = span > 0.0f ? Mathf::Clamp01((target - _arc[j]) / span) : 0.0f;
  float global = static_cast<float>(j) + frac;
  segment = std::min(static_cast<size_t>(j / SamplesPerSegment), _segments.size() - 1);
  u = (global - static_cast<float>(segment * SamplesPerSegment)) / SamplesPerSegment;
}

SplineSample SplineComputer::SampleLocal(size_t segment, float u) const {
  const Segment& s = _segments[segment];
  SplineSample sample;
  sample.position = ((s.a * u + s.b) * u + s.c) * u + s.d;
  Vector3 derivative = (s.a * (3.0f * u) + s.b * 2.0f) * u + s.c;
  // A momentary stop of the parameter (possible only at a sharp turn) still has a heading.
  if (derivative.SqrMagnitude() < 1e-12f) derivative = s.a + s.b + s.c;
  // The fallback a + b + c equals p(1) - p(0), the segment's chord, which has length because its
  // ends are distinct points.
  sample.direction = derivative.Normalized();
  return sample;
}

SplineSample SplineComputer::EvaluateLocal(float percent) const {
  Rebuild();
  if (_segments.empty()) {
    return {_distinct.empty() ? Vector3::Zero() : _distinct.front(), Vector3::Zero()};
  }
  size_t segment = 0;
  float u = 0.0f;
  Locate(percent, segment, u);
  return SampleLocal(segment, u);
}

SplineSample SplineComputer::Evaluate(float percent) const {
  SplineSample local = EvaluateLocal(percent);
  const Matrix4x4& toWorld = transform().LocalToWorldMatrix();
  // The matrix carries the object's scale, so the direction has to be brought back to unit length.
  return {toWorld.MultiplyPoint3x4(local.position), toWorld.MultiplyVector(local.direction).Normalized()};
}

Vector3 SplineComputer::EvaluatePosition(float percent) const {
  return transform().LocalToWorldMatrix().MultiplyPoint3x4(EvaluateLocal(percent).position);
}

void SplineComputer::EvaluatePositions(std::span<Vector3> out, float from, float to) const {
  if (out.empty()) return;
  Rebuild();
  const Matrix4x4& toWorld = transform().LocalToWorldMatrix();
  size_t last = out.size() - 1;
  for (size_t i = 0; i < out.size(); ++i) {
    // A single output would divide 0 by 0. Five outputs get t = 0, 0.25, 0.5, 0.75 and 1.
    float t = last == 0 ? 0.0f : static_cast<float>(i) / static_cast<float>(last);
    Vector3 local;
    if (_segments.empty()) {
      local = _distinct.empty() ? Vector3::Zero() : _distinct.front();
    } else {
      size_t segment = 0;
      float u = 0.0f;
      Locate(from + (to - from) * t, segment, u);
      const Segment& s = _segments[segment];
      local = ((s.a * u + s.b) * u + s.c) * u + s.d;
    }
    out[i] = toWorld.MultiplyPoint3x4(local);
  }
}

float SplineComputer::Length() const {
  Rebuild();
  return _arc.empty() ? 0.0f : _arc.back();
}

}  // namespace Engine
