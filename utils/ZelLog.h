#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace ZelkoLog {

enum class DebugLevels : std::int32_t {
  None = 0,
  Debug = 5,
  Info = 10,
  Warning = 20,
  Exception = 30,
  Error = 40,
  Special = 50,
};

// Per-component logger: every line is tagged "[Component] [prefix]: message" and goes to the engine's
// console log. A line is written only when its level is at or above DebugLevel and the master switch is on.
class ZelLog {
 public:
  // Master switch, off at start; the host application turns it on (e.g. in development builds).
  static inline bool IsDebugModeOn = false;

  // Minimum level of this instance: None lets everything through, Special nothing.
  DebugLevels DebugLevel;

  ZelLog(std::string componentName, DebugLevels debugLevel);

  // "[name] " for a non-empty name, otherwise "".
  std::string ComponentName() const;
  void SetComponentName(std::string componentName) { _componentName = std::move(componentName); }

  // Debug lines appear at warning severity with a "[DEBUG] " mark.
  void Debug(std::string_view log, std::string_view prefix = "") const;
  void Info(std::string_view log, std::string_view prefix = "") const;
  void Warning(std::string_view log, std::string_view prefix = "") const;
  void Error(std::string_view log, std::string_view prefix = "") const;

 private:
  bool Passes(DebugLevels level) const { return DebugLevel <= level; }
  std::string BuildLine(std::string_view log, std::string_view prefix) const;

  std::string _componentName;
};

}  // namespace ZelkoLog
