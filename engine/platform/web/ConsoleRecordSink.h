#pragma once

#include <string>
#include <string_view>

#include "engine/storage/RecordSink.h"

namespace Engine {

// Writes each line to the browser's console, after a tag that tells what it is: a page has no data folder
// a person could open, and its console is where they look.
class ConsoleRecordSink : public RecordSink {
 public:
  explicit ConsoleRecordSink(std::string tag) : _tag(std::move(tag)) {}

  bool Append(std::string_view line) override;
  std::string Describe() const override { return "the console (" + _tag + ")"; }

 private:
  std::string _tag;
};

}  // namespace Engine
