#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/storage/RecordSink.h"

namespace Engine {

// A file of lines that never grows past a cap (POSIX). When the next line would take it past the cap,
// the file is first rewritten with only its newest lines, at most half the cap of them (a temp file
// renamed over it, so a crash leaves the old or the new file), and the line is appended. A line longer
// than half the cap is replaced by a short JSON note of its length. The folder is made when missing;
// anything but a regular file at the path is never opened. A failure is logged once until a line is
// kept again.
class JsonLinesFile : public RecordSink {
 public:
  static constexpr size_t DefaultCapBytes = 1024 * 1024;
  // Below this the cap could not hold the note that stands for a long line.
  static constexpr size_t SmallestCapBytes = 256;

  explicit JsonLinesFile(std::string path, size_t capBytes = DefaultCapBytes);

  bool Append(std::string_view line) override;
  std::string Describe() const override { return _path; }

  const std::string& Path() const { return _path; }
  size_t CapBytes() const { return _capBytes; }

 private:
  bool Trim(size_t keepBytes, std::string* error);
  bool Write(std::string_view text, std::string* error);
  void Failed(const std::string& error);

  std::string _path;
  size_t _capBytes;
  bool _failing = false;
};

}  // namespace Engine
