/*
 * Keeps records in memory, dropping the oldest lines to make room for new ones.
 */
#include "engine/storage/MemoryRecordSink.h"

namespace Engine {

bool MemoryRecordSink::Append(std::string_view line) {
  // Without this, a zero cap would make the loop pop an empty deque.
  if (_capLines == 0) return false;
  while (_lines.size() >= _capLines) _lines.pop_front();
  _lines.emplace_back(line);
  return true;
}

}  // namespace Engine
