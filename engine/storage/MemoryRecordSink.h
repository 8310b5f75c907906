#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/RecordSink.h"

namespace Engine {

// Keeps the newest lines in memory, at most `capLines` of them (older ones are dropped first).
class MemoryRecordSink : public RecordSink {
 public:
  static constexpr size_t DefaultCapLines = 1000;

  explicit MemoryRecordSink(size_t capLines = DefaultCapLines) : _capLines(capLines) {}

  bool Append(std::string_view line) override;
  std::string Describe() const override { return "memory"; }

  // The kept lines, oldest first.
  std::vector<std::string> Lines() const { return {_lines.begin(), _lines.end()}; }
  void Clear() { _lines.clear(); }

 private:
  size_t _capLines;
  std::deque<std::string> _lines;
};

}  // namespace Engine
