#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/spline/SplineComputer.h"

namespace Engine {

// How a follower turns its object: not at all, or to face along the spline (forward = the curve's
// direction, up as close as it can be to the spline object's up).
enum class SplineOrientation { None, Dynamic };

// Places its object at a relative position (0..1, by length; see SplineComputer) on a spline. The
// pose is applied at once when the percent, spline or orientation changes, and again every
// LateUpdate so it keeps up with a spline that bends or moves. A disabled follower leaves its
// object alone.
class SplineFollower : public Behaviour {
 public:
  SplineFollower() = default;
  explicit SplineFollower(SplineComputer* spline) : _spline(spline) {}

  SplineComputer* Spline() const { return _spline.Get(); }
  void SetSpline(SplineComputer* spline);

  float Percent() const { return _percent; }
  // Clamped to 0..1; a non-finite value is refused with an error.
  void SetPercent(float percent);

  SplineOrientation Orientation() const { return _orientation; }
  void SetOrientation(SplineOrientation mode);

  // Moves (and, when dynamic, turns) the object to the current percent now.
  void Apply();

 protected:
  void OnEnable() override { Apply(); }
  void LateUpdate() override { Apply(); }

 private:
  Ref<SplineComputer> _spline;
  float _percent = 0.0f;
  SplineOrientation _orientation = SplineOrientation::None;
};

}  // namespace Engine
