/*
 * Records console lines by installing a sink and keeping the one it replaced. Captures nest like a
 * stack: while an inner one lives, the outer one receives nothing, and they must be destroyed in
 * reverse order so that each puts back the right sink.
 */
#include "engine/log/LogCapture.h"

#include <cstdio>

namespace Engine {

LogCapture::LogCapture(bool echo) : _echo(echo) {
  // The sink holds this object's address, which is why captures cannot be copied.
  _previous = Debug::SetSink([this](LogType type, std::string_view text) {
    _lines.push_back({type, std::string(text)});
    if (_echo) std::fprintf(stderr, "%s%.*s\n", Debug::TypeName(type), static_cast<int>(text.size()), text.data());
  });
}

LogCapture::~LogCapture() { Debug::SetSink(std::move(_previous)); }

std::vector<std::string> LogCapture::Texts(LogType type) const {
  std::vector<std::string> out;
  for (const Line& line : _lines)
    if (line.type == type) out.push_back(line.text);
  return out;
}

bool LogCapture::Contains(std::string_view fragment) const {
  for (const Line& line : _lines)
    if (line.text.find(fragment) != std::string::npos) return true;
  return false;
}

size_t LogCapture::Count(LogType type) const {
  size_t n = 0;
  for (const Line& line : _lines)
    if (line.type == type) ++n;
  return n;
}

}  // namespace Engine
