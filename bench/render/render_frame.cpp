// The renderer's frame time at the busiest moment of the busiest authored level, on the desktop
// platform: a hidden window (SDL_VIDEODRIVER=offscreen needs no display), the game as the desktop
// runs it with the scripted player, a fixed 1/60 s clock. Each frame's drawing is timed in three
// parts: building the frame from the scene (the renderer's own CPU work), issuing the GL calls, and
// waiting for the GL to carry them out. The busiest moment is the second (60 frames, after the warm-up)
// with the highest mean. Prints
//   render desktop frame_ms X build_ms B draw_ms D gpu_ms G worst_ms W phone_ms P budget_ms 4.0 ...
// with X = B + D + G. On a phone the GL's part is its GPU and driver; here, on a software renderer,
// issuing the calls includes transforming and binning every triangle on the CPU, so D and G are a
// software rasterizer's figures, not a phone's. The budget is the renderer's share of a mid-range
// phone's 60 Hz frame (16.7 ms): a quarter, 4 ms, since the game's update, the system or browser and
// the compositor need the rest on the same core. A mid-range phone's core is taken as a third of this
// machine's: P = 3 B must stay within the budget.
//
//   render_frame [--level L] [--frames N] [--msaa auto|on|off]   (the renderer's name is logged)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/desktop/DesktopArguments.h"
#include "app/desktop/DesktopGame.h"
#include "engine/platform/gl/Multisampling.h"
#include "engine/storage/Prefs.h"
#include "game/profile/StatKeys.h"

namespace {

constexpr int Window = 60;
// The first seconds are the boot and the GL's own warm-up (a software renderer compiles its shaders on
// first use): not the game's busiest moment.
constexpr int WarmUpFrames = 180;
constexpr double BudgetMs = 4.0;
constexpr double PhoneFactor = 3.0;

int Usage() {
  std::fprintf(stderr, "usage: render_frame [--level L] [--frames N] [--msaa auto|on|off]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int level = 16;
  int frames = 5400;
  std::optional<Engine::Multisampling::Mode> mode;  // else $BRAKKOR_MSAA, else auto
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--level") == 0 && hasValue) {
      level = std::atoi(argv[++i]);
      if (level < 1 || level > 1000) return Usage();
    } else if (std::strcmp(argv[i], "--frames") == 0 && hasValue) {
      frames = std::atoi(argv[++i]);
      if (frames < WarmUpFrames + Window || frames > 1000000) return Usage();
    } else if (std::strcmp(argv[i], "--msaa") == 0 && hasValue) {
      auto parsed = Engine::Multisampling::Parse(argv[++i]);
      if (!parsed) return Usage();
      mode = parsed;
    } else {
      return Usage();
    }
  }
  setenv("SDL_AUDIODRIVER", "dummy", 0);

  App::DesktopArguments args;
  args.bot = true;
  args.offline = true;
  Engine::SdlPlatform::Options options = App::DesktopGame::OptionsFor(args);
  options.memoryStorage = true;
  options.hidden = true;
  options.vsync = false;
  options.fitDisplay = false;
  options.fixedFrameSeconds = 1.0 / 60.0;
  options.timeRendering = true;
  if (mode) options.multisampling = *mode;
  App::DesktopGame game(args, std::move(options));
  Engine::Prefs::SetInt(std::string(CpiTemplate::Game::Scripts::Models::StatKeys::PlayerLevel), level);
  std::string error;
  if (!game.Init(&error)) {
    std::fprintf(stderr, "render_frame: %s\n", error.c_str());
    return 1;
  }

  std::vector<double> build, draw, finish;
  for (int frame = 0; frame < frames && game.RenderFrames(1); ++frame) {
    if (frame < WarmUpFrames) continue;
    const auto& timing = game.platform().LastRenderTiming();
    build.push_back(timing.buildSeconds * 1e3);
    draw.push_back(timing.drawSeconds * 1e3);
    finish.push_back(timing.finishSeconds * 1e3);
  }
  if (static_cast<int>(build.size()) < Window) {
    std::fprintf(stderr, "render_frame: only %zu frames drawn\n", build.size());
    return 1;
  }
  // The busiest second: the window of frames with the highest mean of the whole drawing.
  double sums[3] = {0.0, 0.0, 0.0}, best = -1.0, means[3] = {0.0, 0.0, 0.0}, worst = 0.0;
  const std::vector<double>* parts[3] = {&build, &draw, &finish};
  for (size_t i = 0; i < build.size(); ++i) {
    for (int k = 0; k < 3; ++k) {
      sums[k] += (*parts[k])[i];
      if (i >= Window) sums[k] -= (*parts[k])[i - Window];
    }
    worst = std::max(worst, build[i] + draw[i] + finish[i]);
    if (i + 1 >= Window && sums[0] + sums[1] + sums[2] > best) {
      best = sums[0] + sums[1] + sums[2];
      for (int k = 0; k < 3; ++k) means[k] = sums[k] / Window;
    }
  }
  const double total = means[0] + means[1] + means[2];
  std::printf(
      "render desktop frame_ms %.3f build_ms %.3f draw_ms %.3f gpu_ms %.3f worst_ms %.3f phone_ms %.3f "
      "budget_ms %.1f level %d frames %zu samples %d\n",
      total, means[0], means[1], means[2], worst, means[0] * PhoneFactor, BudgetMs, level, build.size(),
      game.platform().Samples());
  game.platform().Quit();
  return 0;
}
