#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene3d/Renderer.h"

namespace Engine {

// A polyline drawn as a camera-facing strip of one width and one colour (times its material's
// colour, when it has one). The point count is set once (scene data); writing the points every
// frame reuses the same buffer. Positions are world points, or points in the object's local space
// when UseWorldSpace() is false.
class LineRenderer : public Renderer {
 public:
  LineRenderer() = default;
  explicit LineRenderer(size_t positionCount) : _positions(positionCount) {}

  size_t PositionCount() const { return _positions.size(); }
  // New points start at the origin; kept points keep their values.
  void SetPositionCount(size_t count) { _positions.resize(count); }

  // An index past the count is an error (logged): nothing is written and the origin is read.
  Vector3 GetPosition(size_t index) const;
  void SetPosition(size_t index, Vector3 position);
  // Writes the first min(count, points) points.
  void SetPositions(std::span<const Vector3> points);
  std::span<const Vector3> Positions() const { return _positions; }
  // Direct access for writers that fill every point each frame.
  std::span<Vector3> MutablePositions() { return _positions; }

  float Width() const { return _width; }
  void SetWidth(float width) { _width = width >= 0.0f ? width : 0.0f; }
  Engine::Color Color() const { return _color; }
  void SetColor(Engine::Color color) { _color = color; }
  bool UseWorldSpace() const { return _useWorldSpace; }
  void SetUseWorldSpace(bool world) { _useWorldSpace = world; }

 private:
  std::vector<Vector3> _positions;
  float _width = 0.05f;
  Engine::Color _color = Engine::Color::White();
  bool _useWorldSpace = true;
};

}  // namespace Engine
