#include "app/desktop/DesktopGame.h"

#include <cstdlib>

#include "app/scene/BackendSettings.h"
#include "engine/log/Debug.h"
#include "engine/platform/gl/Multisampling.h"
#include "game/controllers/InGameController.h"

namespace App {

namespace {

using CpiTemplate::Game::Scripts::Controllers::InGameController;

static_assert(GameBoot::HasBackKey<Engine::SdlPlatform>,
              "the window's Escape must reach the game's back key");

}  // namespace

Engine::SdlPlatform::Options DesktopGame::OptionsFor(const DesktopArguments& args) {
  Engine::SdlPlatform::Options options;
  if (args.width > 0) options.width = args.width;
  if (args.height > 0) options.height = args.height;
  options.assetsDirectory = GameBoot::AssetsDirectory();
  options.offline = args.offline;
  const char* msaa = std::getenv(Engine::Multisampling::EnvironmentVariable);
  if (args.multisampling) {
    options.multisampling = Engine::Multisampling::Parse(*args.multisampling).value_or(options.multisampling);
  } else if (msaa != nullptr && *msaa != '\0') {
    if (auto mode = Engine::Multisampling::Parse(msaa)) {
      options.multisampling = *mode;
    } else {
      Engine::Debug::LogWarning(std::string("brakkor: BRAKKOR_MSAA='") + msaa +
                                "' is not auto, on or off: multisampling stays auto");
    }
  }
  // HTTPS to a service with a test certificate: trust its CA.
  if (const char* ca = std::getenv("BRAKKOR_CA_FILE"); ca != nullptr) options.caFile = ca;
  if (!args.screenshot.empty()) {
    // Pictures of the same size and content on every machine.
    options.fixedFrameSeconds = 1.0 / 60.0;
    options.fitDisplay = false;
    // A picture taken on a fast clock would play its sounds out of time; it needs none.
    options.audio = false;
  }
  return options;
}

DesktopGame::DesktopGame(const DesktopArguments& args, Engine::SdlPlatform::Options options)
    : _args(args), _platform(std::move(options)) {
  BackendSettings::Apply(args.server);
}

bool DesktopGame::Init(std::string* error) {
  if (!_platform.Init(error)) return false;
  _boot.Boot(_platform);
  if (_args.bot) {
    // The scripted player plays one level at a time: a fresh one for every level.
    _bot.emplace(AutoPlayer::Kind::Bot, _boot.panels());
    _gameEnded = InGameController::GameEnded.Subscribe([this](bool) { _levelEnded = true; });
  }
  return true;
}

bool DesktopGame::Step() {
  if (_bot) {
    if (_levelEnded) {
      _levelEnded = false;
      _bot.emplace(AutoPlayer::Kind::Bot, _boot.panels());
    }
    _bot->Tick();
  }
  return _platform.Step();
}

int DesktopGame::Run() {
  int frames = 0;
  while (_args.frames <= 0 || frames < _args.frames) {
    if (!Step()) break;
    ++frames;
  }
  _platform.Quit();
  return frames;
}

bool DesktopGame::RenderFrames(int frames) {
  for (int frame = 0; frame < frames; ++frame) {
    if (frame + 1 == frames) _platform.CaptureNextFrame();
    if (!Step()) return false;
  }
  return true;
}

bool DesktopGame::SaveScreenshot(const std::string& path, std::string* error) const {
  return _platform.SaveCapture(path, error);
}

}  // namespace App
