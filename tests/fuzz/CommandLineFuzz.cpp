// The programs' command lines: the input is the arguments, separated by NUL bytes.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/cli/CommandLineNumber.h"
#include "app/desktop/DesktopArguments.h"
#include "app/headless/HeadlessArguments.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args;
  // The loop runs up to and including the size, so an empty input gives one empty argument and a
  // trailing NUL adds an empty last one: "a\0" becomes "a" and "". When no NUL is left, find
  // returns npos and the minimum turns it into the end of the input.
  for (size_t start = 0; start <= input.size();) {
    const size_t end = std::min(input.find('\0', start), input.size());
    args.push_back(input.substr(start, end - start));
    start = end + 1;
  }
  for (const std::string& arg : args) {
    (void)App::ParseCommandLineNumber<int>(arg);
    (void)App::ParseCommandLineNumber<uint32_t>(arg);
    (void)App::ParseCommandLineNumber<double>(arg);
  }
  // The last argument is also passed as a separate C string.
  auto headless = App::HeadlessArguments::Parse(args, args.empty() ? nullptr : args.back().c_str());
  if (headless.arguments) {
    const App::HeadlessArguments& parsed = *headless.arguments;
    // Negating the whole range test also catches NaN, for which both comparisons are false.
    if (!(parsed.frameSeconds >= App::HeadlessArguments::ShortestFrameSeconds && parsed.frameSeconds <= 10.0))
      Fuzz::Broken("--dt outside its range was taken");
    if (parsed.frames < 0) Fuzz::Broken("a negative frame count was taken");
  } else if (headless.error.empty()) {
    Fuzz::Broken("a refused command line gave no reason");
  }
  (void)App::DesktopArguments::Parse(args);
  return 0;
}
