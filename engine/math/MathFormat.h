#pragma once

#include <initializer_list>
#include <string>

namespace Engine::detail {

// "(1.00, 2.00)" with a '.' decimal point whatever the process locale is.
// One number with a fixed number of decimals.
std::string FormatFloat(float value, int decimals);
std::string FormatComponents(std::initializer_list<float> values, int decimals, const char* prefix = "");

}  // namespace Engine::detail
