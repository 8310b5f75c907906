/*
 * Each logging method compares its level with the instance's threshold, has BuildLine assemble the
 * tagged text, then checks the static switch shared by all loggers before passing the line to the
 * engine log.
 */
#include "utils/ZelLog.h"

#include "engine/log/Debug.h"

namespace ZelkoLog {

ZelLog::ZelLog(std::string componentName, DebugLevels debugLevel)
    : DebugLevel(debugLevel), _componentName(std::move(componentName)) {}

std::string ZelLog::ComponentName() const {
  if (_componentName.empty()) return {};
  return "[" + _componentName + "] ";
}

// The line is built before the master switch is tested, so callers pay the same cost either way.
std::string ZelLog::BuildLine(std::string_view log, std::string_view prefix) const {
  // "up" from component "Net" with prefix "Tx" gives "[Net] [Tx]: up"; without a prefix the tag's
  // trailing space stays, giving "[Net] : up".
  std::string line = ComponentName();
  if (!prefix.empty()) {
    line += '[';
    line += prefix;
    line += ']';
  }
  line += ": ";
  line += log;
  return line;
}

void ZelLog::Debug(std::string_view log, std::string_view prefix) const {
  // A threshold of Info fails here (10 <= 5 is false), so no string is built.
  if (!Passes(DebugLevels::Debug)) return;
  std::string line = BuildLine(log, prefix);
  if (!IsDebugModeOn) return;
  Engine::Debug::LogWarning("[DEBUG] " + line);
}

void ZelLog::Info(std::string_view log, std::string_view prefix) const {
  if (!Passes(DebugLevels::Info)) return;
  std::string line = BuildLine(log, prefix);
  if (!IsDebugModeOn) return;
  Engine::Debug::Log(line);
}

void ZelLog::Warning(std::string_view log, std::string_view prefix) const {
  if (!Passes(DebugLevels::Warning)) return;
  std::string line = BuildLine(log, prefix);
  if (!IsDebugModeOn) return;
  Engine::Debug::LogWarning(line);
}

void ZelLog::Error(std::string_view log, std::string_view prefix) const {
  // Exception (30) still lets errors through; Special (50) stops them.
  if (!Passes(DebugLevels::Error)) return;
  std::string line = BuildLine(log, prefix);
  if (!IsDebugModeOn) return;
  Engine::Debug::LogError(line);
}

}  // namespace ZelkoLog
