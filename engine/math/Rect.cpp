/*
 * Prints a rect as corner and size, not edges; ToString passes 2 to FormatComponents, the stream
 * operator 5.
 */
#include "engine/math/Rect.h"

#include <ostream>

#include "engine/math/MathFormat.h"

namespace Engine {

std::string Rect::ToString() const {
  return detail::FormatComponents({x, y, width, height}, 2, "Rect");
}

std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << detail::FormatComponents({r.x, r.y, r.width, r.height}, 5, "Rect");
}

}  // namespace Engine
