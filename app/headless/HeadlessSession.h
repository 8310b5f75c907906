#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/headless/HeadlessArguments.h"
#include "app/headless/LevelReport.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/LevelsData.h"

namespace App {

// One run of the game without a window: the game's scene on the headless platform, played by the
// arguments' player. Frames are paced in real time unless `speed` is set; time in the game is the
// same either way, so a seed replays the same run.
class HeadlessSession {
 public:
  explicit HeadlessSession(const HeadlessArguments& arguments);
  ~HeadlessSession();
  HeadlessSession(const HeadlessSession&) = delete;
  HeadlessSession& operator=(const HeadlessSession&) = delete;

  // False, with the reason in the log, when the game's content cannot be read.
  bool Booted() const { return _levels != nullptr; }

  // Plays the level until it completes, or until the frame limit. The report's result says which.
  LevelReport PlayLevel();
  // Runs the game for the arguments' frames and gives the clock as one JSON line.
  std::string RunClock();

  Engine::HeadlessPlatform& platform() { return *_platform; }

 private:
  void StepFrame();

  HeadlessArguments _arguments;
  std::unique_ptr<Engine::HeadlessPlatform> _platform;
  std::shared_ptr<const CpiTemplate::Game::Scripts::Models::LevelsData> _levels;
  long long _frames = 0;
  double _pacingStart = 0.0;
};

}  // namespace App
