#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/headless/HeadlessArguments.h"
#include "app/headless/HeadlessSession.h"
#include "debug/DebugPage.h"
#include "engine/core/Objects.h"
#include "engine/ui/Screen.h"

namespace DebugTest {

// The game booted headless (offline) with its debug page, optionally on a store in a fresh folder.
class DebugGame {
 public:
  explicit DebugGame(bool onDisk = false) {
    App::HeadlessArguments arguments;
    arguments.speed = true;
    arguments.seed = 5;
    arguments.offline = true;
    if (onDisk) {
      char pattern[] = "/tmp/brakkor-debug-XXXXXX";
      if (::mkdtemp(pattern) != nullptr) folder = pattern;
      arguments.dataDirectory = folder;
    }
    session = std::make_unique<App::HeadlessSession>(arguments);
    Engine::Screen::SetResolution(1080, 1920);
    session->platform().Step(3);
    page = Engine::FindObjectOfType<ZelkoDebug::DebugPage>();
  }
  ~DebugGame() {
    session.reset();
    if (!folder.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    }
  }
  DebugGame(const DebugGame&) = delete;
  DebugGame& operator=(const DebugGame&) = delete;

  Engine::HeadlessPlatform& platform() { return session->platform(); }
  // Ends the game as a player's quit does: the quit notifications and the final save.
  void End() { session.reset(); }

  std::string folder;
  std::unique_ptr<App::HeadlessSession> session;
  ZelkoDebug::DebugPage* page = nullptr;
};

}  // namespace DebugTest
