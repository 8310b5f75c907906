#pragma once

#include <string>
#include <string_view>

namespace Engine {

// Where records of one kind go, one line each: a capped file on the desktop, the console on the web,
// memory in tests.
class RecordSink {
 public:
  virtual ~RecordSink() = default;

  // Adds one line (without its newline); false when it could not be kept.
  virtual bool Append(std::string_view line) = 0;
  // Where the lines go, for log lines.
  virtual std::string Describe() const = 0;
};

}  // namespace Engine
