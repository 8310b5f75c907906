#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene3d/LineRenderer.h"
#include "engine/spline/SplineComputer.h"

namespace Engine {

// Keeps a line renderer's points on a spline: every LateUpdate (or Refresh()) its PositionCount()
// points are spread evenly by length from the spline's start to its end, in the line's space
// (world, or the line object's local space). Takes the object's own line renderer and spline when
// none was given (in Awake). Writes in place: no allocation.
class SplineLine : public Behaviour {
 public:
  SplineLine() = default;
  SplineLine(SplineComputer* spline, LineRenderer* line) : _spline(spline), _line(line) {}

  SplineComputer* Spline() const { return _spline.Get(); }
  void SetSpline(SplineComputer* spline) { _spline = spline; }
  LineRenderer* Line() const { return _line.Get(); }
  void SetLine(LineRenderer* line) { _line = line; }

  void Refresh();

 protected:
  void Awake() override;
  void LateUpdate() override { Refresh(); }

 private:
  Ref<SplineComputer> _spline;
  Ref<LineRenderer> _line;
};

}  // namespace Engine
