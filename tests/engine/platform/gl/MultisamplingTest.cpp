/*
 * Tables of inputs pin down how a settings word becomes a mode, and how mode and renderer name
 * together give a sample count of 0 or 4.
 */
#include "engine/platform/gl/Multisampling.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace Engine {
namespace {

using Mode = Multisampling::Mode;

// Matching ignores case but needs the whole word: " on" with its leading space gives no value, as
// does the unlisted "8x". An unknown word yields nullopt rather than a default mode, so the caller
// can tell it from "auto".
TEST(MultisamplingTest, ReadsTheSettingsWordsAndNothingElse) {
  const struct {
    const char* text;
    std::optional<Mode> mode;
  } cases[] = {
      {"auto", Mode::Auto},  {"AUTO", Mode::Auto},  {"on", Mode::On},   {"4x", Mode::On},
      {"1", Mode::On},       {"true", Mode::On},    {"off", Mode::Off}, {"Off", Mode::Off},
      {"0", Mode::Off},      {"false", Mode::Off},  {"", std::nullopt}, {"8x", std::nullopt},
      {" on", std::nullopt}, {"yes", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(Multisampling::Parse(c.text), c.mode) << "'" << c.text << "'";
}

// The radeonsi row names LLVM and still counts as hardware, and ANGLE appears on both sides, so
// neither word alone may decide. An empty name counts as hardware, hence Auto gives 4.
TEST(MultisamplingTest, AutoIsOffOnlyForSoftwareRenderers) {
  const struct {
    const char* renderer;
    bool software;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)", true},
      {"Google SwiftShader", true},
      {"Software Rasterizer", true},
      {"Microsoft Basic Render Driver", true},
      {"Mali-G57 MC2", false},
      {"Adreno (TM) 619", false},
      {"ANGLE (Intel, Mesa Intel(R) UHD Graphics 620 (KBL GT2), OpenGL 4.6)", false},
      {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Multisampling::IsSoftwareRenderer(c.renderer), c.software) << c.renderer;
    EXPECT_EQ(Multisampling::SamplesFor(Mode::Auto, c.renderer), c.software ? 0 : 4) << c.renderer;
    EXPECT_EQ(Multisampling::SamplesFor(Mode::On, c.renderer), 4) << c.renderer;
    EXPECT_EQ(Multisampling::SamplesFor(Mode::Off, c.renderer), 0) << c.renderer;
  }
}

}  // namespace
}  // namespace Engine
