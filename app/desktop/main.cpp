/*
 * Runs the desktop game from command line to exit code: 2 for a wrong command line, 1 when the
 * game cannot start or the picture cannot be saved, else 0.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/boot/GameBoot.h"
#include "app/desktop/DesktopArguments.h"
#include "app/desktop/DesktopGame.h"

int main(int argc, char** argv) {
  auto parsed = App::DesktopArguments::Parse(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.arguments) {
    std::fprintf(stderr, "brakkor: %s\n%s", parsed.error.c_str(), App::DesktopArguments::Usage().c_str());
    return 2;
  }
  const App::DesktopArguments& args = *parsed.arguments;
  if (args.help) {
    std::fputs(App::DesktopArguments::Usage().c_str(), stdout);
    return 0;
  }
  // Must come before the DesktopGame below, which holds the platform.
  App::GameBoot::SeedRandom(args.seed);

  App::DesktopGame game(args, App::DesktopGame::OptionsFor(args));
  std::string error;
  if (!game.Init(&error)) {
    std::fprintf(stderr, "brakkor: %s\n", error.c_str());
    return 1;
  }
  if (args.screenshot.empty()) {
    game.Run();
    return 0;
  }
  game.RenderFrames(args.frames);
  // Run quits the platform itself, RenderFrames does not. The captured frame is a copy, so it is
  // saved after quitting.
  game.platform().Quit();
  if (!game.SaveScreenshot(args.screenshot, &error)) {
    std::fprintf(stderr, "brakkor: %s\n", error.c_str());
    return 1;
  }
  std::printf("brakkor: wrote %s (%dx%d)\n", args.screenshot.c_str(), game.LastCapture().width,
              game.LastCapture().height);
  return 0;
}
