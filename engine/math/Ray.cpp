/*
 * Prints a ray as origin then direction, leaving number formatting to Vector3's ToString and
 * stream operator.
 */
#include "engine/math/Ray.h"

#include <ostream>

namespace Engine {

std::string Ray::ToString() const {
  return "Origin: " + origin_.ToString() + ", Dir: " + direction_.ToString();
}

std::ostream& operator<<(std::ostream& os, const Ray& r) {
  return os << "Origin: " << r.Origin() << ", Dir: " << r.Direction();
}

}  // namespace Engine
