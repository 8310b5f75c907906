/*
 * Writes a Vector4 as text, passing 2 to the formatter in ToString and 5 in the stream operator.
 */
#include "engine/math/Vector4.h"

#include <ostream>

#include "engine/math/MathFormat.h"

namespace Engine {

std::string Vector4::ToString() const {
  return detail::FormatComponents({x, y, z, w}, 2);
}

std::ostream& operator<<(std::ostream& os, const Vector4& v) {
  return os << detail::FormatComponents({v.x, v.y, v.z, v.w}, 5);
}

}  // namespace Engine
