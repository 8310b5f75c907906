#include "engine/math/MathFormat.h"

#include <iomanip>
#include <locale>
#include <sstream>

namespace Engine::detail {

std::string FormatFloat(float value, int decimals) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << std::fixed << std::setprecision(decimals) << value;
  return out.str();
}

std::string FormatComponents(std::initializer_list<float> values, int decimals, const char* prefix) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << prefix << '(' << std::fixed << std::setprecision(decimals);
  bool first = true;
  for (float v : values) {
    if (!first) out << ", ";
    out << v;
    first = false;
  }
  out << ')';
  return out.str();
}

}  // namespace Engine::detail
