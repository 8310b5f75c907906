/*
 * Moves a position along a path by distance travelled rather than by curve parameter. Capture
 * reads the start, then builds the point list and a table of running lengths. PointAt searches
 * that table to turn a fraction of the length into a segment and a parameter, and Apply hands the
 * point to the setter. Until Capture has run there is no path, and PointAt gives the zero vector.
 */
#include "engine/tween/PathDriver.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine {
namespace {

// Uniform Catmull-Rom through p1 and p2 with neighbours p0 and p3.
Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float u) {
  float u2 = u * u;
  float u3 = u2 * u;
  // Gives b at u = 0 and c at u = 1, with slopes (c - a) / 2 and (d - b) / 2, so neighbouring
  // segments meet without a kink.
  auto axis = [&](float a, float b, float c, float d) {
    return 0.5f * ((2.0f * b) + (-a + c) * u + (2.0f * a - 5.0f * b + 4.0f * c - d) * u2 +
                   (-a + 3.0f * b - 3.0f * c + d) * u3);
  };
  return {axis(p0.x, p1.x, p2.x, p3.x), axis(p0.y, p1.y, p2.y, p3.y), axis(p0.z, p1.z, p2.z, p3.z)};
}

}  // namespace

PathDriver::PathDriver(Getter getter, Setter setter, std::vector<Vector3> waypoints, PathType type)
    : _getter(std::move(getter)), _setter(std::move(setter)), _waypoints(std::move(waypoints)), _type(type) {}

void PathDriver::Capture(bool relative) {
  Vector3 start = _getter ? _getter() : Vector3::Zero();
  _points.clear();
  _points.reserve(_waypoints.size() + 1);
  _points.push_back(start);
  for (const Vector3& w : _waypoints) _points.push_back(relative ? start + w : w);

  _samplesPerSegment = _type == PathType::CatmullRom ? CurveSamples : 1;
  size_t segments = _points.size() - 1;
  // One entry per sample plus a leading 0: three curved segments give 3 * 16 + 1 = 49. Without
  // waypoints only the 0 remains and the position stays at the start.
  _distances.assign(segments * _samplesPerSegment + 1, 0.0f);
  float total = 0.0f;
  Vector3 previous = _points.front();
  for (size_t s = 0; s < segments; ++s) {
    for (int k = 1; k <= _samplesPerSegment; ++k) {
      Vector3 p = SegmentPoint(s, static_cast<float>(k) / _samplesPerSegment);
      total += Vector3::Distance(previous, p);
      _distances[s * _samplesPerSegment + k] = total;
      previous = p;
    }
  }
  _length = total;
}

Vector3 PathDriver::SegmentPoint(size_t segment, float u) const {
  const Vector3& p1 = _points[segment];
  const Vector3& p2 = _points[segment + 1];
  if (u <= 0.0f) return p1;
  if (u >= 1.0f) return p2;
  if (_type == PathType::Linear) return Vector3::LerpUnclamped(p1, p2, u);
  // The ends repeat themselves as their missing neighbours.
  const Vector3& p0 = segment == 0 ? p1 : _points[segment - 1];
  const Vector3& p3 = segment + 2 < _points.size() ? _points[segment + 2] : p2;
  return CatmullRom(p0, p1, p2, p3, u);
}

// Fractions outside 0..1, as Back and Elastic eases produce, stop at the ends of the path.
Vector3 PathDriver::PointAt(float t) const {
  if (_points.empty()) return Vector3::Zero();
  if (!(t > 0.0f) || _length <= 0.0f) return _points.front();
  if (t >= 1.0f) return _points.back();
  float target = t * _length;
  // First sample at or beyond the distance; between samples the curve parameter is taken as linear
  // in length, which keeps the speed even.
  auto it = std::lower_bound(_distances.begin() + 1, _distances.end(), target);
  if (it == _distances.end()) return _points.back();
  // At least 1, because the search began at the second entry, so sample - 1 is a valid index.
  size_t sample = static_cast<size_t>(it - _distances.begin());
  float before = _distances[sample - 1];
  float span = *it - before;
  float within = span > 0.0f ? (target - before) / span : 0.0f;
  // Entry 0 is the start, hence the - 1. With 16 samples per segment, sample 18 gives segment 1
  // and k = 1, so u lies between 1/16 and 2/16.
  size_t segment = (sample - 1) / _samplesPerSegment;
  int k = static_cast<int>((sample - 1) % _samplesPerSegment);
  return SegmentPoint(segment, (static_cast<float>(k) + within) / _samplesPerSegment);
}

void PathDriver::Apply(float t, int, bool snap) {
  if (!_setter) return;
  Vector3 p = PointAt(t);
  if (snap) p = {std::nearbyint(p.x), std::nearbyint(p.y), std::nearbyint(p.z)};
  _setter(p);
}

}  // namespace Engine
