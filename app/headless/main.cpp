#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/headless/HeadlessArguments.h"
#include "app/headless/HeadlessSession.h"

// Plays the game without a window: boots the game's scene on the headless platform and either plays
// one level (or several in a row) with a scripted player and reports each, or runs a number of frames
// and reports the clock.
int main(int argc, char** argv) {
  auto parsed = App::HeadlessArguments::Parse(std::vector<std::string>(argv + 1, argv + argc),
                                              std::getenv("BRAKKOR_DATA_DIR"));
  if (!parsed.arguments) {
    std::fprintf(stderr, "brakkor-headless: %s\n%s", parsed.error.c_str(),
                 App::HeadlessArguments::Usage().c_str());
    return 2;
  }
  const App::HeadlessArguments& args = *parsed.arguments;
  if (args.help) {
    std::fputs(App::HeadlessArguments::Usage().c_str(), stdout);
    return 0;
  }

  App::HeadlessSession session(args);
  if (!args.PlaysLevel()) {
    std::printf("%s\n", session.RunClock().c_str());
    return 0;
  }
  if (!session.Booted()) {
    std::fprintf(stderr, "brakkor-headless: %s\n", session.boot().Error().c_str());
    return 1;
  }
  auto print = [&args](const App::LevelReport& report) {
    std::printf("%s\n", args.json ? report.ToJson().c_str() : report.ToText().c_str());
    std::fflush(stdout);
  };
  if (args.levels) {
    const std::vector<App::LevelReport> reports = session.PlayLevels(*args.levels, print);
    const bool finished = static_cast<int>(reports.size()) == *args.levels &&
                          reports.back().result != App::LevelReport::Result::Unfinished;
    return finished ? 0 : 3;
  }
  const App::LevelReport report = session.PlayLevel();
  print(report);
  return report.result == App::LevelReport::Result::Unfinished ? 3 : 0;
}
