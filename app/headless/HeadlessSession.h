#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/boot/GameBoot.h"
#include "app/headless/HeadlessArguments.h"
#include "app/headless/LevelReport.h"
#include "engine/platform/headless/HeadlessPlatform.h"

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

  // False, with the reason in the log and in boot().Error(), when the game's content cannot be read.
  bool Booted() const { return _boot.Booted(); }
  const GameBoot& boot() const { return _boot; }

  using Panels = GameBoot::Panels;

  // Plays the level until it completes, or until the frame limit. The report's result says which.
  // The report's profile values are those at the level's end (before its game-over panel).
  LevelReport PlayLevel();
  // Plays `count` levels in a row, each one on through its game-over panel until the loop moves on to
  // the next (the player claims the reward), and calls `each` with every level's report as soon as that
  // level is over. The frame limit holds for each level with its panel; a level that does not get
  // through it in time is reported unfinished and ends the run.
  std::vector<LevelReport> PlayLevels(int count, const std::function<void(const LevelReport&)>& each = {});
  // Runs the game for the arguments' frames and gives the clock as one JSON line.
  std::string RunClock();

  Engine::HeadlessPlatform& platform() { return *_platform; }
  // The scene's panels (null members when the scene has none).
  const Panels& panels() const { return _boot.panels(); }

 private:
  void StepFrame();
  long long FrameLimit() const;
  // The seed of the scripted player of the run's `round`th level (from 1).
  uint32_t PlayerSeed(int round) const;
  // The profile's money, upgrade levels, league and position, into the report.
  void ReadProfile(LevelReport& report) const;

  HeadlessArguments _arguments;
  std::unique_ptr<Engine::HeadlessPlatform> _platform;
  GameBoot _boot;
  long long _frames = 0;
  double _pacingStart = 0.0;
};

}  // namespace App
