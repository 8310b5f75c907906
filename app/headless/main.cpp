#include <cstdio>
#include <string>
#include <vector>

#include "app/headless/HeadlessArguments.h"
#include "engine/math/Random.h"
#include "engine/platform/headless/HeadlessPlatform.h"

// Plays the game without a window. For now it runs the engine's frame loop for the asked number
// of frames and reports where the clock ended; the game's scene joins it later.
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
  if (args.seed) Engine::Random::InitState(static_cast<int>(*args.seed));

  Engine::HeadlessPlatform platform;
  platform.Step(args.frames, args.frameSeconds);
  const Engine::TimeState& clock = platform.context().Clock();
  std::printf("{\"frames\":%lld,\"fixedSteps\":%lld,\"gameTime\":%.6f}\n",
              static_cast<long long>(clock.FrameCount()), static_cast<long long>(clock.FixedStepCount()),
              clock.GameTime());
  platform.Quit();
  return 0;
}
