/*
 * Checks colour parsing and formatting as HTML text, conversion between float and byte channels,
 * HSV conversion and colour arithmetic. Many of the tests walk a table of inputs and expected
 * results, comparing float channels through Near, which prints both colours on failure, and bytes
 * and strings exactly. Expected colours are often given as 0 to 255 values through one small
 * helper, so they can be read directly against hex digits.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/ColorUtility.h"
#include "tests/engine/math/MathTestHelpers.h"

namespace Engine {
namespace {

using testing::Near;

// Divides by 255, so 128 becomes about 0.502 and not 0.5. Alpha is opaque unless given.
constexpr Color Rgba32(int r, int g, int b, int a = 255) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

TEST(ColorUtilityTest, ParsesHtmlColours) {
  struct Case {
    const char* text;
    Color expected;
  };
  // Short forms double each digit: "#f80" reads as ff 88 00, that is 255, 136, 0, and the fourth
  // digit of "#F808" gives alpha 136. Names ignore case. Note that "lime" is full green while
  // "green" is 128.
  const Case cases[] = {
      {"#FFF", Rgba32(255, 255, 255)},     {"#f80", Rgba32(255, 136, 0)},
      {"#F808", Rgba32(255, 136, 0, 136)}, {"#ff8000", Rgba32(255, 128, 0)},
      {"#02CE55", Rgba32(2, 206, 85)},     {"#FF800080", Rgba32(255, 128, 0, 128)},
      {"#00000000", Rgba32(0, 0, 0, 0)},   {"#aBcDeF", Rgba32(171, 205, 239)},
      {"red", Rgba32(255, 0, 0)},          {"RED", Rgba32(255, 0, 0)},
      {"Cyan", Rgba32(0, 255, 255)},       {"blue", Rgba32(0, 0, 255)},
      {"DarkBlue", Rgba32(0, 0, 160)},     {"lightblue", Rgba32(173, 216, 230)},
      {"purple", Rgba32(128, 0, 128)},     {"yellow", Rgba32(255, 255, 0)},
      {"lime", Rgba32(0, 255, 0)},         {"fuchsia", Rgba32(255, 0, 255)},
      {"white", Rgba32(255, 255, 255)},    {"silver", Rgba32(192, 192, 192)},
      {"grey", Rgba32(128, 128, 128)},     {"black", Rgba32(0, 0, 0)},
      {"orange", Rgba32(255, 165, 0)},     {"brown", Rgba32(165, 42, 42)},
      {"maroon", Rgba32(128, 0, 0)},       {"green", Rgba32(0, 128, 0)},
      {"olive", Rgba32(128, 128, 0)},      {"navy", Rgba32(0, 0, 128)},
      {"teal", Rgba32(0, 128, 128)},       {"aqua", Rgba32(0, 255, 255)},
      {"MAGENTA", Rgba32(255, 0, 255)},
  };
  for (const Case& c : cases) {
    std::optional<Color> parsed = ColorUtility::TryParseHtmlString(c.text);
    ASSERT_TRUE(parsed.has_value()) << c.text;
    // One byte step is about 0.0039, so this tolerance still catches a channel that is off by one.
    EXPECT_TRUE(Near(*parsed, c.expected, 1e-6f)) << c.text;
  }
}

TEST(ColorUtilityTest, RejectsInvalidText) {
  // Covers wrong digit counts, a missing hash, stray spaces and unknown names. "#-FFFFF", "#FF
  // 000" and "#12345G" have a valid length of six after the hash, so a length check alone would
  // let them through.
  const char* invalid[] = {
      "",        "#",       "#1",      "#12",       "#12345",   "#1234567",   "#123456789",
      "#GGG",    "#12345G", "FF0000",  "redd",      " red",     "red ",       "re d",
      "#FF 000", "##FFF",   "#-FFFFF", "darkblue2", "0xFF0000", "rgb(1,2,3)",
  };
  for (const char* text : invalid) {
    EXPECT_FALSE(ColorUtility::TryParseHtmlString(text).has_value()) << '"' << text << '"';
  }
  // Text with an embedded NUL is not cut short.
  EXPECT_FALSE(ColorUtility::TryParseHtmlString(std::string_view("red\0x", 5)).has_value());
}

TEST(ColorUtilityTest, FormatsUpperCaseHexWithoutHash) {
  // 0.5 * 255 is 127.5, which rounds up to 128, or 80 in hex. The alpha of 0.2 below gives 51, or
  // 33.
  EXPECT_EQ(ColorUtility::ToHtmlStringRGB(Color(1, 0.5f, 0)), "FF8000");
  EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(Color(1, 0.5f, 0, 0.2f)), "FF800033");
  EXPECT_EQ(ColorUtility::ToHtmlStringRGB(Color(2, -1, 0.2f)), "FF0033");  // clamped
  EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(Color::Clear()), "00000000");
  // Round trip through text.
  Color c = Rgba32(18, 52, 171, 205);
  EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(*ColorUtility::TryParseHtmlString("#1234ABCD")), "1234ABCD");
  std::string html = ColorUtility::ToHtmlStringRGBA(c);
  // The formatter leaves out the hash, but the parser needs it before hex digits.
  html.insert(html.begin(), '#');
  EXPECT_TRUE(Near(*ColorUtility::TryParseHtmlString(html), c, 1e-6f));
}

TEST(ColorTest, Color32ConversionsRoundClampAndSurviveNaN) {
  struct Case {
    float in;
    uint8_t out;
  };
  // NaN needs a defined result of 0, because converting it to an integer directly is undefined
  // behaviour in C++.
  const Case cases[] = {
      {0.0f, 0}, {1.0f, 255}, {0.5f, 128}, {-3.0f, 0}, {7.0f, 255}, {0.2f, 51}, {std::nanf(""), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Color32::ToByte(c.in), c.out) << c.in;
  Color32 c32(Color(1, 0, 0.5f, 1));
  EXPECT_EQ(c32, Color32(255, 0, 128, 255));
  Color back = c32;  // widening is implicit
  // The blue channel comes back as 128 / 255 and not as the original 0.5, so the expected colour
  // is built from bytes.
  EXPECT_TRUE(Near(back, Rgba32(255, 0, 128, 255)));
  EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(255, 255, 255, 255), 0.5f),
            Color32(128, 128, 128, 128));
  // The factor 4 is clamped to 1, which gives 10 instead of 40.
  EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(10, 10, 10, 10), 4.0f), Color32(10, 10, 10, 10));
}

TEST(ColorTest, HsvRoundTrip) {
  struct Case {
    Color rgb;
    float h, s, v;
  };
  // Hue is a fraction of a full turn, so green lies at 1/3 and magenta at 5/6. Greys have no hue
  // and black has no saturation either; these are expected as 0. For (0.5, 0.25, 0.25) the
  // saturation is (0.5 - 0.25) / 0.5 = 0.5.
  const Case cases[] = {
      {Color::Red(), 0.0f, 1.0f, 1.0f},
      {Color::Green(), 1.0f / 3.0f, 1.0f, 1.0f},
      {Color::Blue(), 2.0f / 3.0f, 1.0f, 1.0f},
      {Color(1, 0, 1), 5.0f / 6.0f, 1.0f, 1.0f},
      {Color(0.5f, 0.25f, 0.25f), 0.0f, 0.5f, 0.5f},
      {Color::Gray(), 0.0f, 0.0f, 0.5f},
      {Color::Black(), 0.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    // Starts outside the valid range, so an output that is never written fails the checks.
    float h = -1, s = -1, v = -1;
    Color::RGBToHSV(c.rgb, h, s, v);
    EXPECT_NEAR(h, c.h, 1e-5f) << c.rgb;
    EXPECT_NEAR(s, c.s, 1e-5f) << c.rgb;
    EXPECT_NEAR(v, c.v, 1e-5f) << c.rgb;
    // HSV carries no alpha and the colour comes back opaque, so the input is compared with its
    // alpha set to 1.
    EXPECT_TRUE(Near(Color::HSVToRGB(h, s, v), c.rgb.WithAlpha(1.0f), 1e-5f)) << c.rgb;
  }
  // Hue wraps; hdr = false clamps.
  EXPECT_TRUE(Near(Color::HSVToRGB(1.0f, 1, 1), Color::Red()));
  // A hue of -1/3 wraps to 2/3, which is blue.
  EXPECT_TRUE(Near(Color::HSVToRGB(-1.0f / 3.0f, 1, 1), Color::Blue(), 1e-5f));
  EXPECT_TRUE(Near(Color::HSVToRGB(0, 0, 2.0f, false), Color::White()));
  EXPECT_TRUE(Near(Color::HSVToRGB(0, 0, 2.0f, true), Color(2, 2, 2, 1)));
}

TEST(ColorTest, ArithmeticLerpAndEquality) {
  Color a{0.2f, 0.4f, 0.6f, 1.0f};
  Color b{0.4f, 0.0f, 1.0f, 0.0f};
  EXPECT_TRUE(Near(Color::Lerp(a, b, 0.5f), {0.3f, 0.2f, 0.8f, 0.5f}));
  EXPECT_TRUE(Near(Color::Lerp(a, b, 2.0f), b));
  // Extrapolates past b: red is 0.2 + 2 * (0.4 - 0.2) = 0.6 and alpha is 1 + 2 * (0 - 1) = -1.
  // Results are not clamped to [0, 1].
  EXPECT_TRUE(Near(Color::LerpUnclamped(a, b, 2.0f), {0.6f, -0.4f, 1.4f, -1.0f}));
  EXPECT_TRUE(Near(a + b, {0.6f, 0.4f, 1.6f, 1.0f}));
  EXPECT_TRUE(Near(a - b, {-0.2f, 0.4f, -0.4f, 1.0f}));
  EXPECT_TRUE(Near(a * b, {0.08f, 0.0f, 0.6f, 0.0f}));
  EXPECT_TRUE(Near(a * 2.0f, {0.4f, 0.8f, 1.2f, 2.0f}));
  EXPECT_TRUE(Near(a / 2.0f, {0.1f, 0.2f, 0.3f, 0.5f}));
  EXPECT_TRUE(Near(a.WithAlpha(0.25f), {0.2f, 0.4f, 0.6f, 0.25f}));
  EXPECT_NEAR(Color::White().Grayscale(), 1.0f, 1e-6f);
  // Equality is approximate: a difference of 1e-6 in one channel still counts as equal, while 0.01
  // does not.
  EXPECT_EQ(a, Color(0.2f, 0.4f, 0.6f + 1e-6f, 1.0f));
  EXPECT_NE(a, Color(0.2f, 0.4f, 0.61f, 1.0f));
  EXPECT_EQ(Color(1, 1, 1).a, 1.0f);  // three channels: opaque
  EXPECT_EQ(Color::Grey(), Color::Gray());
  EXPECT_EQ(Color::Clear().a, 0.0f);
  EXPECT_EQ(Color(0.5f, 0.25f, 1.0f, 1.0f).ToString(), "RGBA(0.500, 0.250, 1.000, 1.000)");
}

}  // namespace
}  // namespace Engine
