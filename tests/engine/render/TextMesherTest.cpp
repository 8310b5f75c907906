/*
 * Checks how text is turned into positioned glyph quads and lines. The fixture loads the UI font,
 * parses a rich text string into runs and passes them to the mesher; the tests then read back its
 * quads and lines. They cover alignment, wrapping, styles, kerning and buffer reuse. The UTF-8
 * decoder is static and is tested at the end without the fixture.
 */
#include "engine/render/TextMesher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"
#include "tests/engine/render/FontFile.h"

namespace Engine {
namespace {

class TextMesherTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no test lays out text without a
  // font.
  void SetUp() override { ASSERT_TRUE(font.Load(Testing::ReadUiFont())); }

  // Replaces the previous runs and layout. The size is passed twice: as the style of text outside
  // any size tag, and to the mesher itself.
  void Lay(std::string_view text, Rect area, TextAlignment alignment = TextAlignment::UpperLeft,
           bool wrap = true, float size = 36.0f) {
    runs = RichText::Parse(text, RichText::Style{Color::White(), size, false});
    mesher.Build(runs, area, alignment, wrap, size, font);
  }
  // Joins the boxes of all quads, padding included. Without quads the start values remain and the
  // result is meaningless, so lay out visible text first.
  Rect Bounds() const {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const auto& q : mesher.Quads()) {
      x0 = std::min(x0, q.box.XMin());
      y0 = std::min(y0, q.box.YMin());
      x1 = std::max(x1, q.box.XMax());
      y1 = std::max(y1, q.box.YMax());
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
  }

  FontAtlas font;
  TextMesher mesher;
  std::vector<TextRun> runs;
};

// Three, two and five letters make ten quads; the two spaces make none.
TEST_F(TextMesherTest, OneQuadPerVisibleCharacter) {
  Lay("Tap To Start", Rect(0, 0, 1000, 100));
  EXPECT_EQ(mesher.Quads().size(), 10u);
  ASSERT_EQ(mesher.Lines().size(), 1u);
  EXPECT_FLOAT_EQ(mesher.Lines()[0].height, 36.0f * TextLayout::LineHeightPerSize);
}

struct AlignCase {
  TextAlignment alignment;
  int column;  // 0 left, 1 centre, 2 right
  int row;     // 0 top, 1 middle, 2 bottom
};

// The second base adds the parameter to the existing fixture, which does not take one itself.
class TextAlignTest : public TextMesherTest, public ::testing::WithParamInterface<AlignCase> {};

// The padding of the distance field is outside the letters: compare with the glyph boxes shrunk by it.
TEST_P(TextAlignTest, PlacesTheBlockInTheRectangle) {
  // Centred on the origin with y pointing up, so the top of a line in the middle row is simply
  // half its height.
  const Rect area(-200, -100, 400, 200);
  Lay("Hello", area, GetParam().alignment);
  Rect b = Bounds();
  const float pad = FontAtlas::Padding;
  const float lineHeight = 36.0f * TextLayout::LineHeightPerSize;
  switch (GetParam().column) {
    case 0:
      EXPECT_NEAR(b.XMin() + pad, area.XMin(), 4.0f);
      break;
    // The padding is equal on both sides and cancels out at the centre, so it needs no correction
    // here.
    case 1:
      EXPECT_NEAR(b.Center().x, area.Center().x, 3.0f);
      break;
    default:
      EXPECT_NEAR(b.XMax() - pad, area.XMax(), 4.0f);
      break;
  }
  // The letters stay inside their line box, which sits at the top, middle or bottom.
  float lineTop = GetParam().row == 0   ? area.YMax()
                  : GetParam().row == 1 ? lineHeight * 0.5f
                                        : area.YMin() + lineHeight;
  EXPECT_LE(b.YMax() - pad, lineTop + 0.5f);
  EXPECT_GE(b.YMin() + pad, lineTop - lineHeight - 0.5f);
}

// Each column and each row appears in two of the six cases.
INSTANTIATE_TEST_SUITE_P(Alignments, TextAlignTest,
                         ::testing::Values(AlignCase{TextAlignment::UpperLeft, 0, 0},
                                           AlignCase{TextAlignment::UpperCenter, 1, 0},
                                           AlignCase{TextAlignment::MiddleCenter, 1, 1},
                                           AlignCase{TextAlignment::MiddleRight, 2, 1},
                                           AlignCase{TextAlignment::LowerLeft, 0, 2},
                                           AlignCase{TextAlignment::LowerRight, 2, 2}));

TEST_F(TextMesherTest, WrapsBetweenWordsAndKeepsEveryLineInsideTheWidth) {
  const Rect area(0, 0, 220, 400);
  Lay("one two three four five six", area);
  ASSERT_GE(mesher.Lines().size(), 3u);
  for (const TextMesher::Line& line : mesher.Lines()) EXPECT_LE(line.width, area.width + 1e-3f);
  // No word is split: every line starts with a letter that began a word.
  std::string visible = "onetwothreefourfivesix";
  size_t line = 0;
  // Spaces make no quads, so quad i belongs to letter i of the string without spaces.
  for (size_t i = 0; i < mesher.Quads().size(); ++i) {
    if (mesher.Quads()[i].line != line) {
      line = mesher.Quads()[i].line;
      EXPECT_NE(std::string("otfs").find(visible[i]), std::string::npos)
          << "line " << line << " starts mid-word";
    }
  }
}

TEST_F(TextMesherTest, BreaksAWordLongerThanTheLine) {
  // With no space to break at, the word has to be split between letters to stay within the width.
  Lay("abcdefghijklmnopqrstuvwxyz", Rect(0, 0, 150, 400));
  EXPECT_GE(mesher.Lines().size(), 3u);
  for (const TextMesher::Line& line : mesher.Lines()) EXPECT_LE(line.width, 150.0f + 1e-3f);
}

TEST_F(TextMesherTest, LineBreaksAndNoWrap) {
  // The area is far too narrow, but with wrapping off only the break in the text starts a new
  // line. The carriage return and line feed count as one break and make no quads: 5 + 6 = 11.
  Lay("first\r\nsecond", Rect(0, 0, 10, 100), TextAlignment::UpperLeft, false);
  ASSERT_EQ(mesher.Lines().size(), 2u);
  EXPECT_EQ(mesher.Quads().size(), 11u);
  Lay("a\n\nb", Rect(0, 0, 100, 100));
  // The empty line between the two breaks counts too and keeps the height of the base size.
  EXPECT_EQ(mesher.Lines().size(), 3u);
  EXPECT_FLOAT_EQ(mesher.Lines()[1].height, 36.0f * TextLayout::LineHeightPerSize);
}

TEST_F(TextMesherTest, RunsKeepTheirStyleAndTheTallestSizeSetsTheLine) {
  Lay("a<color=#FF0000><b>b</b></color><size=72>c</size>", Rect(0, 0, 1000, 200));
  ASSERT_EQ(mesher.Quads().size(), 3u);
  const auto& q = mesher.Quads();
  EXPECT_EQ(q[0].color, Color::White());
  EXPECT_FALSE(q[0].bold);
  EXPECT_EQ(q[1].color, Color(1, 0, 0, 1));
  EXPECT_TRUE(q[1].bold);
  // The size doubles, but the two letters differ in shape, so the test asks only for 1.5 times the
  // height.
  EXPECT_GT(q[2].box.height, q[0].box.height * 1.5f);
  EXPECT_FLOAT_EQ(mesher.Lines()[0].height, 72.0f * TextLayout::LineHeightPerSize);
}

TEST_F(TextMesherTest, KerningPullsPairsTogether) {
  Lay("AV", Rect(0, 0, 1000, 100));
  float kerned = mesher.Lines()[0].width;
  // The width without kerning: both advances, scaled from the atlas's base size to 36.
  float apart = (font.Get('A').advance + font.Get('V').advance) * (36.0f / FontAtlas::BaseSize);
  EXPECT_LT(kerned, apart - 0.5f);
}

// An unchanged address shows that the second layout wrote into the same storage.
TEST_F(TextMesherTest, LayingOutAgainReusesTheBuffers) {
  Lay("The same words every frame", Rect(0, 0, 300, 300));
  const TextMesher::Quad* first = mesher.Quads().data();
  Lay("The same words every frame", Rect(0, 0, 300, 300));
  EXPECT_EQ(mesher.Quads().data(), first);
}

struct Utf8Case {
  std::string bytes;
  uint32_t codepoint;
  size_t consumed;
};

// The decoder moves the index past what it read. C3 A9 gives (3 << 6) + 0x29 = 0xE9 and moves by
// two. Malformed input yields U+FFFD and moves by one byte only, so the bracket after a stray C3
// is still read as a character, and a loop over the text keeps advancing.
TEST(TextMesherUtf8, DecodesAndSurvivesMalformedBytes) {
  const Utf8Case cases[] = {
      {"A", 'A', 1},
      {"\xC3\xA9", 0xE9, 2},
      {"\xE2\x82\xAC", 0x20AC, 3},
      {"\xF0\x9F\x98\x80", 0x1F600, 4},
      {"\xFF", 0xFFFD, 1},
      {"\xE2\x82", 0xFFFD, 1},  // cut short
      {"\xC3(", 0xFFFD, 1},     // not a continuation byte
      {"\x80", 0xFFFD, 1},
  };
  for (const Utf8Case& c : cases) {
    size_t i = 0;
    EXPECT_EQ(TextMesher::NextCodepoint(c.bytes, i), c.codepoint) << c.bytes;
    EXPECT_EQ(i, c.consumed) << c.bytes;
  }
}

}  // namespace
}  // namespace Engine
