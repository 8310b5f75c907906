/*
 * Gives checked access to a line's points: a bad index is logged and never reaches the buffer.
 */
#include "engine/scene3d/LineRenderer.h"

#include <algorithm>
#include <string>

#include "engine/log/Debug.h"

namespace Engine {

namespace {

void LogBadIndex(const LineRenderer& line, size_t index) {
  Debug::LogError("LineRenderer '" + line.name() + "': position " + std::to_string(index) + " of " +
                  std::to_string(line.PositionCount()));
}

}  // namespace

Vector3 LineRenderer::GetPosition(size_t index) const {
  if (index >= _positions.size()) {
    LogBadIndex(*this, index);
    return Vector3::Zero();
  }
  return _positions[index];
}

void LineRenderer::SetPosition(size_t index, Vector3 position) {
  if (index >= _positions.size()) {
    LogBadIndex(*this, index);
    return;
  }
  _positions[index] = position;
}

// Copies the smaller of the two counts and never resizes: 5 points given to a line of 3 write 3,
// while 2 points leave the third as it was.
void LineRenderer::SetPositions(std::span<const Vector3> points) {
  std::copy_n(points.begin(), std::min(points.size(), _positions.size()), _positions.begin());
}

}  // namespace Engine
