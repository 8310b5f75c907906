#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/log/LogCapture.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "tq/GameSettings.h"
#include "tq/ZelTq.h"
#include "tq/ZelTqServerSettings.h"

namespace TqTest {

// One run of the game's backend side on the headless platform: the store and the device id in a
// folder that outlives the run (so the next run is the next start of the same install), the
// controller in the scene, and the statuses and gate openings it goes through.
class TqWorld {
 public:
  struct Options {
    std::filesystem::path folder;  // store and device id
    ZelkoTQ::ZelTqServerSettings server;
    bool online = true;
    // Frames hold back for answers in flight; off where the server is meant never to answer.
    bool followWallClock = true;
    // The scene's settings for the controller (persistent progress, legacy marketing).
    ZelkoTQ::GameSettings gameSettings;
  };

  explicit TqWorld(Options options);
  ~TqWorld();

  // Adds the controller: its creation and start run in the next frame.
  void Start();
  void Step(int frames = 1, double seconds = 0.1) { platform->Step(frames, seconds); }
  // Steps 0.1 s frames until the condition holds; false after `seconds` of engine time.
  bool StepUntil(const std::function<bool()>& condition, double seconds = 30.0);
  void SetOnline(bool online);

  std::unique_ptr<Engine::HeadlessPlatform> platform;
  std::vector<ZelkoTQ::ZelTq::InitializationStatus> statuses;
  std::vector<double> statusTimes;  // engine real time of each status
  int gateOpened = 0;
  Engine::LogCapture log;

 private:
  Engine::Connection _statusConnection;
  ZelkoTQ::ZelTqServerSettings _server;
  ZelkoTQ::GameSettings _gameSettings;
};

// A folder for one test, removed with it.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::filesystem::path& path() const { return _path; }

 private:
  std::filesystem::path _path;
};

std::string StatusNames(const std::vector<ZelkoTQ::ZelTq::InitializationStatus>& statuses);

}  // namespace TqTest
