// The renderer's frame time at the busiest moment of the busiest authored level, on the desktop
// platform: a hidden window (SDL_VIDEODRIVER=offscreen needs no display), the game as the desktop
// runs it with the scripted player, a fixed 1/60 s clock. Each frame's drawing is timed: building the
// frame from the scene, then the GL calls until the GL has finished them (on a software renderer that
// is the rasterizing too, which a phone's GPU does beside the CPU). The busiest moment is the second
// (60 frames) with the highest mean. Prints
//   render desktop frame_ms X build_ms B draw_ms D worst_ms W budget_ms 8.0 level L samples S renderer R
// where X = B + D is that second's mean. The budget is half a 60 Hz frame (16.7 ms): the other half is
// the game's own update, the browser or the system, and the compositor.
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
constexpr double BudgetMs = 8.0;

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
      if (frames < Window || frames > 1000000) return Usage();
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

  std::vector<double> build, draw;
  for (int frame = 0; frame < frames && game.RenderFrames(1); ++frame) {
    const auto& timing = game.platform().LastRenderTiming();
    build.push_back(timing.buildSeconds * 1e3);
    draw.push_back(timing.drawSeconds * 1e3);
  }
  if (static_cast<int>(build.size()) < Window) {
    std::fprintf(stderr, "render_frame: only %zu frames drawn\n", build.size());
    return 1;
  }
  // The busiest second: the window of frames with the highest mean.
  double buildSum = 0.0, drawSum = 0.0, best = -1.0, bestBuild = 0.0, bestDraw = 0.0, worst = 0.0;
  for (size_t i = 0; i < build.size(); ++i) {
    buildSum += build[i];
    drawSum += draw[i];
    worst = std::max(worst, build[i] + draw[i]);
    if (i >= Window) {
      buildSum -= build[i - Window];
      drawSum -= draw[i - Window];
    }
    if (i + 1 >= Window && buildSum + drawSum > best) {
      best = buildSum + drawSum;
      bestBuild = buildSum / Window;
      bestDraw = drawSum / Window;
    }
  }
  std::printf(
      "render desktop frame_ms %.3f build_ms %.3f draw_ms %.3f worst_ms %.3f budget_ms %.1f level %d "
      "frames %zu samples %d\n",
      bestBuild + bestDraw, bestBuild, bestDraw, worst, BudgetMs, level, build.size(),
      game.platform().Samples());
  game.platform().Quit();
  return 0;
}
