#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Engine {

enum class LogType { Log, Warning, Error };

// The engine's console log: one line per call, to stderr unless a sink is installed.
class Debug {
 public:
  using Sink = std::function<void(LogType, std::string_view)>;

  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);
  static void Write(LogType type, std::string_view message);

  // Replaces the output; returns the previous sink. An empty sink restores stderr.
  static Sink SetSink(Sink sink);

  static const char* TypeName(LogType type);
};

}  // namespace Engine
