#include "app/headless/HeadlessArguments.h"

#include <charconv>
#include <cmath>

namespace App {

namespace {

template <class T>
std::optional<T> ParseNumber(const std::string& text) {
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

std::string HeadlessArguments::Usage() {
  return "usage: brakkor-headless [options]\n"
         "  --frames N     frames to run (default 600)\n"
         "  --dt SECONDS   real time per frame (default 1/60)\n"
         "  --seed N       seed of the random generator\n"
         "  --help         this text\n"
         "Prints one JSON line per run on stdout; logs go to stderr.\n";
}

HeadlessParseResult HeadlessArguments::Parse(const std::vector<std::string>& args) {
  HeadlessArguments parsed;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
    if (arg == "--help" || arg == "-h") {
      parsed.help = true;
    } else if (arg == "--frames") {
      const std::string* text = value();
      auto n = text ? ParseNumber<int>(*text) : std::nullopt;
      if (!n || *n < 0) return {std::nullopt, "--frames needs a whole number of frames, 0 or more"};
      parsed.frames = *n;
    } else if (arg == "--dt") {
      const std::string* text = value();
      auto dt = text ? ParseNumber<double>(*text) : std::nullopt;
      if (!dt || !std::isfinite(*dt) || *dt <= 0.0 || *dt > 10.0) {
        return {std::nullopt, "--dt needs seconds per frame, above 0 and at most 10"};
      }
      parsed.frameSeconds = *dt;
    } else if (arg == "--seed") {
      const std::string* text = value();
      auto seed = text ? ParseNumber<uint32_t>(*text) : std::nullopt;
      if (!seed) return {std::nullopt, "--seed needs a whole number from 0 to 4294967295"};
      parsed.seed = *seed;
    } else {
      return {std::nullopt, "unknown option '" + arg + "'"};
    }
  }
  return {parsed, ""};
}

}  // namespace App
