/*
 * Formats planes as text: ToString sends the distance through FormatFloat, while operator<<
 * streams the raw float under the stream's own precision settings.
 */
#include "engine/math/Plane.h"

#include <ostream>

#include "engine/math/MathFormat.h"

namespace Engine {

std::string Plane::ToString() const {
  return "(normal:" + normal_.ToString() + ", distance:" + detail::FormatFloat(distance_, 2) + ")";
}

std::ostream& operator<<(std::ostream& os, const Plane& p) {
  return os << "(normal:" << p.Normal() << ", distance:" << p.Distance() << ")";
}

}  // namespace Engine
