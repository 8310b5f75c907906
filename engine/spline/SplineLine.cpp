/*
 * Samples a spline straight into a line renderer's own point buffer, whose size decides how many
 * points are taken.
 */
#include "engine/spline/SplineLine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Engine {

void SplineLine::Awake() {
  if (_spline.Get() == nullptr) _spline = GetComponent<SplineComputer>();
  if (_line.Get() == nullptr) _line = GetComponent<LineRenderer>();
}

void SplineLine::Refresh() {
  SplineComputer* spline = _spline.Get();
  LineRenderer* line = _line.Get();
  if (spline == nullptr || line == nullptr) return;
  std::span<Vector3> points = line->MutablePositions();
  spline->EvaluatePositions(points);
  // The points were written in world space, so a line in local space needs each converted in place
  // by its own inverse matrix.
  if (line->UseWorldSpace()) return;
  Matrix4x4 toLocal = line->transform().WorldToLocalMatrix();
  for (Vector3& p : points) p = toLocal.MultiplyPoint3x4(p);
}

}  // namespace Engine
