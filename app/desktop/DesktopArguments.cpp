/*
 * Turns the desktop game's command line into a DesktopArguments, or into an error text for the
 * first mistake it meets. One pass from left to right matches option names exactly; an option with
 * a value takes the argument after it, and a repeated option keeps its last value. What depends on
 * several options together is settled after the pass, so their order does not matter. Nothing is
 * printed here: the caller shows the error and the usage text.
 */
#include "app/desktop/DesktopArguments.h"

#include "app/cli/CommandLineNumber.h"

namespace App {

std::string DesktopArguments::Usage() {
  return "usage: brakkor [options]\n"
         "  --screenshot FILE  run --frames frames on a fixed 1/60 s clock, save the last as a PNG, exit\n"
         "  --frames N         frames to run before exiting (default: until the window closes;\n"
         "                     120 with --screenshot)\n"
         "  --width W          window width in screen points (default 390)\n"
         "  --height H         window height in screen points (default 845)\n"
         "  --seed N           seed of the random generator\n"
         "  --bot              the scripted player plays (always with --screenshot)\n"
         "  --server URL       the backend's base URL (default $BRAKKOR_SERVER_URL, else\n"
         "                     http://127.0.0.1:8420/tracker); $BRAKKOR_GAME_ID and $BRAKKOR_SECRET_KEY\n"
         "                     say who the game is to it; without a game id the game plays offline\n"
         "  --offline          the network counts as unreachable: the game starts offline\n"
         "  --msaa MODE        multisampling: auto (4x, off on a software renderer), on or off\n"
         "                     (default $BRAKKOR_MSAA, else auto)\n"
         "  --help             this text\n"
         "Progress is kept in $BRAKKOR_DATA_DIR, else $XDG_DATA_HOME/brakkor, else ~/.local/share/brakkor.\n";
}

DesktopParseResult DesktopArguments::Parse(const std::vector<std::string>& args) {
  DesktopArguments parsed;
  bool framesGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Moves i onto the option's value, so the loop does not read it as an option next; null when
    // nothing follows. arg stays bound to the option itself, which the --width and --height branch
    // still compares afterwards.
    auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
    if (arg == "--help" || arg == "-h") {
      // The pass goes on after --help, so a mistake later in the line still gives an error instead
      // of the help.
      parsed.help = true;
    } else if (arg == "--bot") {
      parsed.bot = true;
    } else if (arg == "--server") {
      const std::string* text = value();
      // A leading '-' means the value was left out: "--server --offline" is an error, not a server
      // named "--offline".
      if (!text || text->empty() || (*text)[0] == '-') return {std::nullopt, "--server needs a URL"};
      parsed.server = *text;
    } else if (arg == "--offline") {
      parsed.offline = true;
    } else if (arg == "--msaa") {
      const std::string* text = value();
      if (!text || (*text != "auto" && *text != "on" && *text != "off"))
        return {std::nullopt, "--msaa needs auto, on or off"};
      parsed.multisampling = *text;
    } else if (arg == "--screenshot") {
      const std::string* text = value();
      if (!text || text->empty() || (*text)[0] == '-')
        return {std::nullopt, "--screenshot needs a file name"};
      parsed.screenshot = *text;
    } else if (arg == "--frames") {
      const std::string* text = value();
      auto n = text ? ParseCommandLineNumber<int>(*text) : std::nullopt;
      // 0 is refused because it is the field's mark for running until the window closes.
      if (!n || *n < 1) return {std::nullopt, "--frames needs a whole number of frames, 1 or more"};
      parsed.frames = *n;
      framesGiven = true;
    } else if (arg == "--width" || arg == "--height") {
      const std::string* text = value();
      auto n = text ? ParseCommandLineNumber<int>(*text) : std::nullopt;
      if (!n || *n < 64 || *n > 16384) return {std::nullopt, arg + " needs a size in points, 64 to 16384"};
      (arg == "--width" ? parsed.width : parsed.height) = *n;
    } else if (arg == "--seed") {
      const std::string* text = value();
      auto seed = text ? ParseCommandLineNumber<uint32_t>(*text) : std::nullopt;
      if (!seed) return {std::nullopt, "--seed needs a whole number from 0 to 4294967295"};
      parsed.seed = *seed;
    } else {
      return {std::nullopt, "unknown option '" + arg + "'"};
    }
  }
  // Done after the loop so that --frames counts on either side of --screenshot: with "--frames 30"
  // the picture is frame 30, without it frame 120.
  if (!parsed.screenshot.empty()) {
    parsed.bot = true;
    if (!framesGiven) parsed.frames = DefaultScreenshotFrames;
  }
  return {parsed, ""};
}

}  // namespace App
