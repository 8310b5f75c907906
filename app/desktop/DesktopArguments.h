#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace App {

struct DesktopParseResult;

// The desktop game's command line. Parse never exits or throws: bad input gives an error text.
// With --screenshot the game runs --frames frames (default 120) on a fixed 1/60 s clock, writes the
// last one as a PNG and exits; --frames alone runs that many frames and exits. --bot lets the scripted
// player play (screenshots always show it playing).
struct DesktopArguments {
  static constexpr int DefaultScreenshotFrames = 120;

  std::string screenshot;  // PNG path; empty: none
  int frames = 0;          // 0: until the window closes
  int width = 0;           // window size in screen points; 0: the platform's default
  int height = 0;
  std::optional<uint32_t> seed;
  bool bot = false;
  bool help = false;
  // The backend's base URL (else the environment's, else the local development service).
  std::optional<std::string> server;
  bool offline = false;  // the network counts as unreachable
  // --msaa: "auto", "on" or "off" (else $BRAKKOR_MSAA, else auto: 4x unless the renderer is software).
  std::optional<std::string> multisampling;

  static DesktopParseResult Parse(const std::vector<std::string>& args);
  static std::string Usage();
};

struct DesktopParseResult {
  std::optional<DesktopArguments> arguments;  // empty when the command line is wrong
  std::string error;
};

}  // namespace App
