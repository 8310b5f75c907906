#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace App {

struct HeadlessParseResult;

// The headless runner's command line. Parse never exits or throws: bad input gives an error text.
struct HeadlessArguments {
  int frames = 600;
  double frameSeconds = 1.0 / 60.0;
  std::optional<uint32_t> seed;
  bool help = false;

  static HeadlessParseResult Parse(const std::vector<std::string>& args);
  static std::string Usage();
};

struct HeadlessParseResult {
  std::optional<HeadlessArguments> arguments;  // empty when the command line is wrong
  std::string error;
};

}  // namespace App
