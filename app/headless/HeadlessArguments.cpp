/*
 * Turns the headless runner's command line into a HeadlessArguments, or into an error text for the
 * first mistake it meets. Parse starts from the data directory its caller passes in, then walks
 * the arguments once, an option with a value taking the argument after it. A later value replaces
 * an earlier one, except that two different players are refused. Beside the values it records
 * whether a frame count and a player were given, since the defaults alone cannot tell.
 */
#include "app/headless/HeadlessArguments.h"

#include <cmath>

#include "app/cli/CommandLineNumber.h"

namespace App {

std::string HeadlessArguments::Usage() {
  return "usage: brakkor-headless [options]\n"
         "  --level N      play level N (sets the player level; 1 or more)\n"
         "  --levels N     play N levels in a row through the game-over panel (1 or more); either\n"
         "                 player claims the reward, the bot and the person also buy the cheapest\n"
         "                 upgrade they can afford before each level\n"
         "  --bot          a scripted player aims and punches at the enemies\n"
         "  --bot person   a player with a person's limits on a phone: reaction time, a finger's\n"
         "                 speed, tremor and touch rate, aim and release errors, one target at a time\n"
         "  --upgrades L,S,I  length, scale and income upgrade levels to play with (each 1 or more)\n"
         "  --idle         a player who taps to start and then never touches (the default player)\n"
         "  --seed N       seed of the random generator\n"
         "  --speed        run frames as fast as possible instead of in real time\n"
         "  --json         one JSON object per level on stdout\n"
         "  --frames N     frames to run (default 600); with a level, the most frames to play it\n"
         "                 (with --levels, each level with its game-over panel)\n"
         "  --dt SECONDS   real time per frame (default 1/60; 0.000001 to 10)\n"
         "  --data-dir DIR keep the game's store in DIR/prefs.json, as the game does on a\n"
         "                 player's machine (default: $BRAKKOR_DATA_DIR, else in memory only)\n"
         "  --server URL   the backend's base URL (default $BRAKKOR_SERVER_URL, else\n"
         "                 http://127.0.0.1:8420/tracker); $BRAKKOR_GAME_ID and $BRAKKOR_SECRET_KEY\n"
         "                 say who the game is to it; without a game id the game plays offline\n"
         "  --offline      the network counts as unreachable: the game starts offline\n"
         "  --help         this text\n"
         "Without --level, --levels, --bot, --idle or --json it runs the game for --frames\n"
         "frames and prints one JSON line with the clock. Logs go to stderr.\n";
}

namespace {

// Gives a player as the user would type it, for the message about two players in conflict. Idle
// leaves the switch for the last return, so the function returns a text on every path.
const char* PlayerOption(HeadlessArguments::Player player) {
  switch (player) {
    case HeadlessArguments::Player::Bot:
      return "--bot";
    case HeadlessArguments::Player::Person:
      return "--bot person";
    case HeadlessArguments::Player::Idle:
      break;
  }
  return "--idle";
}

// Splits "LENGTH,SCALE,INCOME" at its commas; empty unless there are exactly three whole numbers
// of 1 or more. "3,10,2" is cut at positions 1 and 4 into 3, 10 and 2.
std::optional<HeadlessArguments::Upgrades> ParseUpgrades(const std::string& text) {
  int levels[3] = {};
  size_t begin = 0;
  for (int n = 0; n < 3; ++n) {
    const size_t comma = text.find(',', begin);
    // Only the last number may have no comma after it: "1,2" fails at the second number, "1,2,3,4"
    // at the third.
    if ((comma == std::string::npos) != (n == 2)) return std::nullopt;
    const auto level =
        ParseCommandLineNumber<int>(text.substr(begin, comma == std::string::npos ? comma : comma - begin));
    if (!level || *level < 1) return std::nullopt;
    levels[n] = *level;
    // After a comma at the very end, begin equals the text's length; substr then gives an empty
    // text, which is refused as a number. After the third number npos + 1 wraps to 0, but the loop
    // is over.
    begin = comma + 1;
  }
  return HeadlessArguments::Upgrades{levels[0], levels[1], levels[2]};
}

}  // namespace

HeadlessParseResult HeadlessArguments::Parse(const std::vector<std::string>& args,
                                             const char* dataDirVariable) {
  HeadlessArguments parsed;
  // Set before the pass so that --data-dir replaces it. The check is needed because a std::string
  // cannot be assigned from null; an empty variable leaves the store in memory.
  if (dataDirVariable) parsed.dataDirectory = dataDirVariable;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Steps i past the value it returns; null when the option is the last argument, which each
    // caller tests before reading the text.
    auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
    if (arg == "--help" || arg == "-h") {
      parsed.help = true;
    } else if (arg == "--frames") {
      const std::string* text = value();
      auto n = text ? ParseCommandLineNumber<int>(*text) : std::nullopt;
      // 0 is allowed here: the run then steps no frame at all.
      if (!n || *n < 0) return {std::nullopt, "--frames needs a whole number of frames, 0 or more"};
      parsed.frames = *n;
      // Tells a given 600 from the default 600. A level is cut off at --frames only when it was
      // given; otherwise the limit is ten minutes of game time, about 36000 frames at 1/60 s.
      parsed.framesGiven = true;
    } else if (arg == "--dt") {
      const std::string* text = value();
      auto dt = text ? ParseCommandLineNumber<double>(*text) : std::nullopt;
      // from_chars also reads "nan" and "inf" as doubles. NaN fails both range comparisons, so
      // without isfinite it would pass as a frame length. A fraction such as "1/60" is refused,
      // because the number must take up the whole text.
      if (!dt || !std::isfinite(*dt) || *dt < ShortestFrameSeconds || *dt > 10.0) {
        return {std::nullopt, "--dt needs seconds per frame, from 0.000001 to 10"};
      }
      parsed.frameSeconds = *dt;
    } else if (arg == "--data-dir") {
      const std::string* text = value();
      if (!text || text->empty()) return {std::nullopt, "--data-dir needs a directory"};
      parsed.dataDirectory = *text;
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
      Player player = arg == "--bot" ? Player::Bot : Player::Idle;
      // A model name may follow --bot; an option (or nothing) after it keeps the scripted bot.
      if (arg == "--bot" && i + 1 < args.size() && !args[i + 1].starts_with("-")) {
        // Looked at before it is taken, unlike the other values, because it is optional. Once
        // taken it must be "person": "--bot 5" is an error, not a bot followed by a stray
        // argument.
        const std::string& model = args[++i];
        if (model != "person") return {std::nullopt, "--bot takes no model or 'person', not '" + model + "'"};
        player = Player::Person;
      }
      // playerGiven keeps the default Idle from counting as a choice, which would make a lone
      // --bot a conflict. The same player twice is accepted; "--bot --bot person" is refused,
      // since these are two players.
      if (parsed.playerGiven && parsed.player != player) {
        return {std::nullopt, std::string(PlayerOption(parsed.player)) + " and " + PlayerOption(player) +
                                  " cannot be used together"};
      }
      parsed.player = player;
      // Also makes PlaysLevel true, so a plain --idle plays a level although it names the default
      // player.
      parsed.playerGiven = true;
    } else if (arg == "--server") {
      const std::string* text = value();
      if (!text || text->empty() || (*text)[0] == '-') return {std::nullopt, "--server needs a URL"};
      parsed.server = *text;
    } else if (arg == "--offline") {
      parsed.offline = true;
    } else if (arg == "--upgrades") {
      const std::string* text = value();
      auto upgrades = text ? ParseUpgrades(*text) : std::nullopt;
      // A missing value and a malformed one both arrive here as an empty optional and share one
      // message.
      if (!upgrades) {
        return {std::nullopt,
                "--upgrades needs three levels LENGTH,SCALE,INCOME, each a whole number 1 or more"};
      }
      parsed.upgrades = upgrades;
    } else if (arg == "--speed") {
      parsed.speed = true;
    } else if (arg == "--json") {
      parsed.json = true;
    } else {
      return {std::nullopt, "unknown option '" + arg + "'"};
    }
  }
  // Reached only when every argument was understood; the error text is then empty and arguments is
  // set.
  return {parsed, ""};
}

}  // namespace App
