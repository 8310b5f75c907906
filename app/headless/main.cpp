#include <cstdio>
#include <string>
#include <vector>

#include "app/headless/HeadlessArguments.h"
#include "app/headless/HeadlessSession.h"

// Plays the game without a window: boots the game's scene on the headless platform and either plays
// one level with a scripted player and reports it, or runs a number of frames and reports the clock.
int main(int argc, char** argv) {
  auto parsed = App::HeadlessArguments::Parse(std::vector<std::string>(argv + 1, argv + argc));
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
    std::fprintf(stderr, "brakkor-headless: the game's levels could not be read (see the log above)\n");
    return 1;
  }
  const App::LevelReport report = session.PlayLevel();
  std::printf("%s\n", args.json ? report.ToJson().c_str() : report.ToText().c_str());
  return report.result == App::LevelReport::Result::Unfinished ? 3 : 0;
}
