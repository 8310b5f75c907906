/*
 * Formats the value for log lines with the engine's single-precision formatter.
 */
#include "game/stats/FloatStat.h"

#include "engine/text/NumberFormatter.h"

namespace MorStats {

std::string FloatStat::ValueText() const {
  return Engine::NumberFormatter::FormatSingle(Current());
}

}  // namespace MorStats
