#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/log/Debug.h"

namespace Engine {

// Collects every console line while alive (for tests); restores the previous sink when destroyed.
class LogCapture {
 public:
  struct Line {
    LogType type;
    std::string text;
  };

  explicit LogCapture(bool echo = false);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& Lines() const { return _lines; }
  std::vector<std::string> Texts(LogType type) const;
  bool Contains(std::string_view fragment) const;
  size_t Count(LogType type) const;
  void Clear() { _lines.clear(); }

 private:
  std::vector<Line> _lines;
  Debug::Sink _previous;
  bool _echo;
};

}  // namespace Engine
