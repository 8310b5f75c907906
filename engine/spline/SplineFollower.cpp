/*
 * Puts an object on a spline at a stored fraction of its length. Each setter stores its value and
 * calls Apply, which samples the spline and writes the object's world pose at once; a refused
 * percent changes nothing.
 */
#include "engine/spline/SplineFollower.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace Engine {

void SplineFollower::SetSpline(SplineComputer* spline) {
  _spline = spline;
  Apply();
}

void SplineFollower::SetPercent(float percent) {
  if (!std::isfinite(percent)) {
    Debug::LogError("SplineFollower '" + name() + "': refused a non-finite percent");
    return;
  }
  _percent = Mathf::Clamp01(percent);
  Apply();
}

void SplineFollower::SetOrientation(SplineOrientation mode) {
  _orientation = mode;
  Apply();
}

void SplineFollower::Apply() {
  SplineComputer* spline = _spline.Get();
  // Values set while disabled or without a spline are kept, and a later Apply, such as the one in
  // OnEnable, uses them.
  if (spline == nullptr || !Enabled()) return;
  Transform& own = transform();
  // Without orientation the position is enough, and the object's rotation stays as others set it.
  if (_orientation == SplineOrientation::None) {
    own.SetPosition(spline->EvaluatePosition(_percent));
    return;
  }
  SplineSample sample = spline->Evaluate(_percent);
  // A spline without length has no heading: keep the rotation rather than snap to identity.
  if (sample.direction.SqrMagnitude() > 0.0f) {
    own.SetPositionAndRotation(sample.position,
                               Quaternion::LookRotation(sample.direction, spline->transform().Up()));
  } else {
    own.SetPosition(sample.position);
  }
}

}  // namespace Engine
