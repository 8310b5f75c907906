#pragma once

#include <optional>
#include <string_view>

namespace Engine {

// Whether the renderer draws with 4x multisampling. A software rasterizer (llvmpipe, SwiftShader) pays
// for every sample on the CPU, so by default it is off there and on with any other renderer; "on" and
// "off" override that (the desktop's --msaa, BRAKKOR_MSAA, the web page's ?msaa=).
class Multisampling {
 public:
  enum class Mode { Auto, On, Off };
  static constexpr int Samples = 4;
  static constexpr const char* EnvironmentVariable = "BRAKKOR_MSAA";

  // "auto", "on" or "off" (also "4x", "1", "0", "true", "false"), any case; nothing for anything else.
  static std::optional<Mode> Parse(std::string_view text);
  static const char* Name(Mode mode);
  // The GL_RENDERER (or WebGL's unmasked renderer) string names a rasterizer that runs on the CPU.
  static bool IsSoftwareRenderer(std::string_view renderer);
  // Samples to draw with: Samples or 0 (no multisampling).
  static int SamplesFor(Mode mode, std::string_view renderer);
};

}  // namespace Engine
