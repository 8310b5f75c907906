/*
 * Sends each message to the one installed sink or, while that is empty, to stderr with a prefix
 * for its type. SetSink hands back the old sink so that a caller can reinstall it later.
 */
#include "engine/log/Debug.h"

#include <cstdio>
#include <utility>

namespace Engine {
namespace {

// The local static is built on first use, so even a message logged during static initialization
// finds a valid, empty sink.
Debug::Sink& CurrentSink() {
  static Debug::Sink sink;
  return sink;
}

}  // namespace

void Debug::Log(std::string_view message) { Write(LogType::Log, message); }
void Debug::LogWarning(std::string_view message) { Write(LogType::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogType::Error, message); }

void Debug::Write(LogType type, std::string_view message) {
  const Sink& sink = CurrentSink();
  if (sink) {
    sink(type, message);
    return;
  }
  // A string_view need not end in a zero, so its length is passed as the precision.
  std::fprintf(stderr, "%s%.*s\n", type == LogType::Log ? "" : TypeName(type),
               static_cast<int>(message.size()), message.data());
}

Debug::Sink Debug::SetSink(Sink sink) { return std::exchange(CurrentSink(), std::move(sink)); }

const char* Debug::TypeName(LogType type) {
  switch (type) {
    case LogType::Log:
      return "";
    case LogType::Warning:
      return "warning: ";
    case LogType::Error:
      return "error: ";
  }
  return "";
}

}  // namespace Engine
