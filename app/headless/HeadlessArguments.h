#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace App {

struct HeadlessParseResult;

// The headless runner's command line. Parse never exits or throws: bad input gives an error text.
//
// Without --level, --levels, --bot, --idle or --json the runner boots the game and runs --frames
// frames, then prints where the clock ended. With any of them it plays one level (the player level
// --level, by the bot with --bot, the person model with --bot person, else by an idle player) until
// the level completes, or for at most --frames frames when given (else ten minutes of game time), and
// reports it. With --levels N it plays N levels in a row through the game-over panel, whose reward either
// player claims, and reports each.
struct HeadlessArguments {
  enum class Player { Idle, Bot, Person };

  // Upgrade levels to play with (each 1 or more), written to the profile before the game boots.
  struct Upgrades {
    int length = 1;
    int scale = 1;
    int income = 1;
  };

  // The shortest frame --dt takes: shorter ones would only make frame counts that no run reaches.
  static constexpr double ShortestFrameSeconds = 1e-6;

  int frames = 600;
  bool framesGiven = false;
  double frameSeconds = 1.0 / 60.0;
  // Where the game keeps its store (prefs.json), as on a player's machine; empty: in memory only.
  std::string dataDirectory;
  std::optional<uint32_t> seed;
  std::optional<int> level;
  // Levels to play in a row through the game-over panel; none: one level, up to its completion.
  std::optional<int> levels;
  Player player = Player::Idle;
  bool playerGiven = false;
  std::optional<Upgrades> upgrades;
  bool speed = false;  // no pacing: frames run as fast as the machine allows
  bool json = false;
  bool help = false;
  // The backend's base URL (else the environment's, else the local development service).
  std::optional<std::string> server;
  bool offline = false;  // the network counts as unreachable

  // Whether a level is played and reported (rather than the clock run).
  bool PlaysLevel() const { return level.has_value() || levels.has_value() || playerGiven || json; }

  // `dataDirVariable` is $BRAKKOR_DATA_DIR (null when unset): the data directory unless --data-dir says.
  static HeadlessParseResult Parse(const std::vector<std::string>& args,
                                   const char* dataDirVariable = nullptr);
  static std::string Usage();
};

struct HeadlessParseResult {
  std::optional<HeadlessArguments> arguments;  // empty when the command line is wrong
  std::string error;
};

}  // namespace App
