#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/autoplay/AutoPlayer.h"
#include "app/boot/GameBoot.h"
#include "app/desktop/DesktopArguments.h"
#include "engine/core/Connection.h"
#include "engine/platform/sdl/SdlPlatform.h"

namespace App {

// The game in a desktop window: the SDL platform, the game's content and scene, and the scripted
// player when the command line asks for it. The mouse acts as a finger.
class DesktopGame {
 public:
  // The platform options the command line asks for (fixed clock and exact size for screenshots).
  static Engine::SdlPlatform::Options OptionsFor(const DesktopArguments& args);

  DesktopGame(const DesktopArguments& args, Engine::SdlPlatform::Options options);
  DesktopGame(const DesktopGame&) = delete;
  DesktopGame& operator=(const DesktopGame&) = delete;

  // Opens the window and builds the scene. False with the reason when there is no display or GL.
  bool Init(std::string* error);
  // Plays until the window closes (or for the command line's --frames), then quits. Returns the
  // frames run.
  int Run();
  // Runs `frames` frames and keeps a copy of the last one drawn. False if the window closed first.
  bool RenderFrames(int frames);
  const Engine::SdlPlatform::Capture& LastCapture() const { return _platform.LastCapture(); }
  bool SaveScreenshot(const std::string& path, std::string* error) const;

  Engine::SdlPlatform& platform() { return _platform; }

 private:
  bool Step();

  DesktopArguments _args;
  Engine::SdlPlatform _platform;
  GameBoot _boot;
  std::optional<AutoPlayer> _bot;
  bool _levelEnded = false;
  Engine::Connection _gameEnded;
};

}  // namespace App
