/*
 * Formats a colour as decimal channel values, red giving "RGBA(255, 0, 0, 255)"; streaming goes
 * through the same text.
 */
#include "engine/math/Color32.h"

#include <ostream>

namespace Engine {

std::string Color32::ToString() const {
  return "RGBA(" + std::to_string(r) + ", " + std::to_string(g) + ", " + std::to_string(b) + ", " +
         std::to_string(a) + ")";
}

std::ostream& operator<<(std::ostream& os, const Color32& c) {
  return os << c.ToString();
}

}  // namespace Engine
