/*
 * Turns a multisampling setting into a sample count. Parse reads the setting's text into a Mode,
 * and SamplesFor combines that Mode with the renderer's name, which matters only for Auto.
 */
#include "engine/platform/gl/Multisampling.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace Engine {

namespace {

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char may hold.
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lowered;
}

}  // namespace

// The whole text must match, so an empty text or one with spaces around it gives nullopt.
std::optional<Multisampling::Mode> Multisampling::Parse(std::string_view text) {
  const std::string value = Lowered(text);
  if (value == "auto") return Mode::Auto;
  if (value == "on" || value == "4x" || value == "1" || value == "true") return Mode::On;
  if (value == "off" || value == "0" || value == "false") return Mode::Off;
  return std::nullopt;
}

const char* Multisampling::Name(Mode mode) {
  switch (mode) {
    case Mode::On:
      return "on";
    case Mode::Off:
      return "off";
    case Mode::Auto:
      break;
  }
  return "auto";
}

// Finds a known name anywhere in the text, so "Mesa llvmpipe" matches; an empty name matches none
// and counts as hardware.
bool Multisampling::IsSoftwareRenderer(std::string_view renderer) {
  const std::string name = Lowered(renderer);
  for (const char* software :
       {"llvmpipe", "softpipe", "swiftshader", "swrast", "software rasterizer", "microsoft basic render"}) {
    if (name.find(software) != std::string::npos) return true;
  }
  return false;
}

// With "llvmpipe", On gives 4 and Auto gives 0.
int Multisampling::SamplesFor(Mode mode, std::string_view renderer) {
  if (mode == Mode::On) return Samples;
  if (mode == Mode::Off) return 0;
  return IsSoftwareRenderer(renderer) ? 0 : Samples;
}

}  // namespace Engine
