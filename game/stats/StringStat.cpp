/*
 * Replaces a stat's text and reports a change only when the new text differs from the current one.
 */
#include "game/stats/StringStat.h"

#include <utility>

namespace MorStats {

bool StringStat::SetValue(std::any value) {
  return SetCurrentText(std::any_cast<std::string>(std::move(value)));
}

bool StringStat::SetCurrentText(std::string text) {
  if (text == _current) return false;
  _current = std::move(text);
  return MarkChanged();
}

}  // namespace MorStats
