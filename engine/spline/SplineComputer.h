#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/spline/SplineSample.h"

namespace Engine {

// A smooth curve through control points kept in the object's local space, so it moves, turns and
// scales with its object. The curve is a centripetal Catmull-Rom spline: it passes through every
// point, never overshoots into loops or cusps however unevenly the points are spaced, and its ends
// run straight at the first and last point. Consecutive points closer than 1e-5 count as one, so a
// point parked on its neighbour (an arm not yet stretched) adds no kink.
//
// A relative position (percent, 0..1) is measured along the curve's length: 0.5 is halfway along
// it, so an object moved at a steady percent rate moves at a steady speed, and samples at even
// percents are evenly spaced. Lengths are measured in local space (world lengths under a uniform
// scale). The curve is rebuilt lazily after the points change; evaluation never allocates.
class SplineComputer : public Component {
 public:
  SplineComputer() = default;
  SplineComputer(std::initializer_list<Vector3> localPoints) : _points(localPoints) {}

  size_t PointCount() const { return _points.size(); }
  // New points start on the last point (or the origin).
  void SetPointCount(size_t count);
  // Local position of a control point; an index past the count is an error (logged) and reads the
  // origin. A non-finite position is refused with an error.
  Vector3 PointPosition(size_t index) const;
  void SetPointPosition(size_t index, Vector3 localPosition);
  void SetPoints(std::span<const Vector3> localPoints);

  // World point and direction at the relative position (clamped to 0..1). With no points they
  // are the object's position and a zero direction.
  Vector3 EvaluatePosition(float percent) const;
  SplineSample Evaluate(float percent) const;
  // The same in the object's local space.
  SplineSample EvaluateLocal(float percent) const;
  // World points at relative positions spread evenly from `from` to `to` (both included; a single
  // point is at `from`): the fast path for line renderers, with the transform applied once.
  void EvaluatePositions(std::span<Vector3> out, float from = 0.0f, float to = 1.0f) const;

  // Length of the curve in local units.
  float Length() const;
  // Bumped by every change of the points: followers and mesh builders compare it.
  uint64_t Version() const { return _version; }

 private:
  // One span between two distinct points: p(u) = ((a u + b) u + c) u + d for u in 0..1.
  struct Segment {
    Vector3 a, b, c, d;
  };
  static constexpr int SamplesPerSegment = 16;

  void Rebuild() const;
  // Segment and its parameter at the relative position.
  void Locate(float percent, size_t& segment, float& u) const;
  SplineSample SampleLocal(size_t segment, float u) const;
  void Changed() { ++_version; }

  std::vector<Vector3> _points;
  uint64_t _version = 1;

  // Cache built from _points on demand.
  mutable uint64_t _builtVersion = 0;
  mutable std::vector<Vector3> _distinct;
  mutable std::vector<Segment> _segments;
  // Arc length from the start at each sample, SamplesPerSegment per segment, plus the end.
  mutable std::vector<float> _arc;
};

}  // namespace Engine
