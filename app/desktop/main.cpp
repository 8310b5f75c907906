#include <cstdio>
#include <string>
#include <vector>

#include "app/desktop/DesktopArguments.h"
#include "app/scene/LevelTemplates.h"
#include "app/scene/MainScene.h"
#include "engine/math/Random.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/resources/ResourceStore.h"
#include "game/LevelsData.h"
#include "navigation/Nav.h"
#include "navigation/PopupManager.h"
#include "navigation/PopupView.h"

#ifndef BRAKKOR_SOURCE_ASSETS
#define BRAKKOR_SOURCE_ASSETS "assets"
#endif

namespace {

// The game has no main-menu panel, so the back key only closes a popup that offers to be closed.
void CloseOpenPopup() {
  ZelkoNavigation::PopupManager* popups = ZelkoNavigation::Nav::Popup();
  if (!popups) return;
  ZelkoNavigation::PopupView* popup = popups->ActivePopupView();
  if (popup && popup->CloseButton) popups->Close();
}

}  // namespace

// The game in a desktop window: the mouse acts as a finger.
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
  if (args.seed) Engine::Random::InitState(static_cast<int>(*args.seed));

  Engine::SdlPlatform::Options options;
  if (args.width > 0) options.width = args.width;
  if (args.height > 0) options.height = args.height;
  options.assetsDirectory = Engine::ResourceStore::DefaultAssetsDirectory(BRAKKOR_SOURCE_ASSETS);
  if (!args.screenshot.empty()) {
    // Pictures of the same size and content on every machine.
    options.fixedFrameSeconds = 1.0 / 60.0;
    options.fitDisplay = false;
  }
  Engine::SdlPlatform platform(std::move(options));
  std::string error;
  if (!platform.Init(&error)) {
    std::fprintf(stderr, "brakkor: %s\n", error.c_str());
    return 1;
  }

  auto levels = CpiTemplate::Game::Scripts::Models::LevelsData::Load();
  App::LevelTemplates::Register(platform.runtime().resources(), levels);
  App::MainScene::Build(platform.scene(), levels);
  platform.SetEscapeHandler(CloseOpenPopup);

  if (args.screenshot.empty()) {
    platform.Run(args.frames);
    return 0;
  }
  for (int frame = 0; frame < args.frames; ++frame) {
    if (frame + 1 == args.frames) platform.CaptureNextFrame();
    if (!platform.Step()) break;
  }
  platform.Quit();
  if (!platform.SaveCapture(args.screenshot, &error)) {
    std::fprintf(stderr, "brakkor: %s\n", error.c_str());
    return 1;
  }
  std::printf("brakkor: wrote %s (%dx%d)\n", args.screenshot.c_str(), platform.LastCapture().width,
              platform.LastCapture().height);
  return 0;
}
