#pragma once

#include <functional>
#include <string>

#include "game/ui/numbers/ScientificFloat.h"

namespace Quenzo::FloatingPoint {

// Turns an amount into its display text, e.g. [](const ScientificFloat& v) { return Extensions::Beautify(v,
// 2); }.
using ScientificFloatFormatter = std::function<std::string(const ScientificFloat&)>;

}  // namespace Quenzo::FloatingPoint
