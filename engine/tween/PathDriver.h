#pragma once

#include <functional>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/tween/PathType.h"
#include "engine/tween/TweenDriver.h"

namespace Engine {

// Moves a position along a path that starts at the target's position when the tween starts and
// passes through every waypoint, at constant speed along its length. Relative waypoints are offsets
// from that start.
class PathDriver final : public TweenDriver {
 public:
  using Getter = std::function<Vector3()>;
  using Setter = std::function<void(Vector3)>;
  static constexpr int CurveSamples = 16;  // length samples per curved segment

  PathDriver(Getter getter, Setter setter, std::vector<Vector3> waypoints, PathType type);

  void Capture(bool relative) override;
  void Apply(float t, int loop, bool snap) override;
  float Distance() const override { return _length; }

  // The point at fraction `t` (0..1) of the path's length; valid after Capture.
  Vector3 PointAt(float t) const;
  const std::vector<Vector3>& Points() const { return _points; }

 private:
  Vector3 SegmentPoint(size_t segment, float u) const;

  Getter _getter;
  Setter _setter;
  std::vector<Vector3> _waypoints;
  PathType _type;
  std::vector<Vector3> _points;   // start, then the waypoints
  std::vector<float> _distances;  // cumulative length at each sample
  int _samplesPerSegment = 1;
  float _length = 0.0f;
};

}  // namespace Engine
