#include "app/headless/HeadlessArguments.h"

#include <cmath>

#include "app/cli/CommandLineNumber.h"

namespace App {

std::string HeadlessArguments::Usage() {
  return "usage: brakkor-headless [options]\n"
         "  --level N      play level N (sets the player level; 1 or more)\n"
         "  --levels N     play N levels in a row through the game-over panel (1 or more); either\n"
         "                 player claims the reward, the bot also buys the cheapest upgrade it can\n"
         "                 afford before each level\n"
         "  --bot          a scripted player aims and punches at the enemies\n"
         "  --idle         a player who taps to start and then never touches (the default player)\n"
         "  --seed N       seed of the random generator\n"
         "  --speed        run frames as fast as possible instead of in real time\n"
         "  --json         one JSON object per level on stdout\n"
         "  --frames N     frames to run (default 600); with a level, the most frames to play it\n"
         "                 (with --levels, each level with its game-over panel)\n"
         "  --dt SECONDS   real time per frame (default 1/60)\n"
         "  --server URL   the backend's base URL (default $BRAKKOR_SERVER_URL, else\n"
         "                 http://127.0.0.1:8420/tracker); $BRAKKOR_GAME_ID and $BRAKKOR_SECRET_KEY\n"
         "                 say who the game is to it; without a game id the game plays offline\n"
         "  --offline      the network counts as unreachable: the game starts offline\n"
         "  --help         this text\n"
         "Without --level, --levels, --bot, --idle or --json it runs the game for --frames\n"
         "frames and prints one JSON line with the clock. Logs go to stderr.\n";
}

HeadlessParseResult HeadlessArguments::Parse(const std::vector<std::string>& args) {
  HeadlessArguments parsed;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
    if (arg == "--help" || arg == "-h") {
      parsed.help = true;
    } else if (arg == "--frames") {
      const std::string* text = value();
      auto n = text ? ParseCommandLineNumber<int>(*text) : std::nullopt;
      if (!n || *n < 0) return {std::nullopt, "--frames needs a whole number of frames, 0 or more"};
      parsed.frames = *n;
      parsed.framesGiven = true;
    } else if (arg == "--dt") {
      const std::string* text = value();
      auto dt = text ? ParseCommandLineNumber<double>(*text) : std::nullopt;
      if (!dt || !std::isfinite(*dt) || *dt <= 0.0 || *dt > 10.0) {
        return {std::nullopt, "--dt needs seconds per frame, above 0 and at most 10"};
      }
      parsed.frameSeconds = *dt;
    } else if (arg == "--seed") {
      const std::string* text = value();
      auto seed = text ? ParseCommandLineNumber<uint32_t>(*text) : std::nullopt;
      if (!seed) return {std::nullopt, "--seed needs a whole number from 0 to 4294967295"};
      parsed.seed = *seed;
    } else if (arg == "--level") {
      const std::string* text = value();
      auto level = text ? ParseCommandLineNumber<int>(*text) : std::nullopt;
      if (!level || *level < 1) return {std::nullopt, "--level needs a level number, 1 or more"};
      parsed.level = *level;
    } else if (arg == "--levels") {
      const std::string* text = value();
      auto levels = text ? ParseCommandLineNumber<int>(*text) : std::nullopt;
      if (!levels || *levels < 1) return {std::nullopt, "--levels needs a number of levels, 1 or more"};
      parsed.levels = *levels;
    } else if (arg == "--bot" || arg == "--idle") {
      const Player player = arg == "--bot" ? Player::Bot : Player::Idle;
      if (parsed.playerGiven && parsed.player != player) {
        return {std::nullopt, "--bot and --idle cannot be used together"};
      }
      parsed.player = player;
      parsed.playerGiven = true;
    } else if (arg == "--server") {
      const std::string* text = value();
      if (!text || text->empty() || (*text)[0] == '-') return {std::nullopt, "--server needs a URL"};
      parsed.server = *text;
    } else if (arg == "--offline") {
      parsed.offline = true;
    } else if (arg == "--speed") {
      parsed.speed = true;
    } else if (arg == "--json") {
      parsed.json = true;
    } else {
      return {std::nullopt, "unknown option '" + arg + "'"};
    }
  }
  return {parsed, ""};
}

}  // namespace App
