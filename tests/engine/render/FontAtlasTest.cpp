/*
 * Loads the UI font into a glyph atlas and checks its metrics, packing, distance-field pixels and
 * its behaviour on data that is no font. Get draws a glyph at the first request and finds it again
 * later, so pixels and dirty rows appear only once a character has been asked for. TakeDirtyRows
 * hands over the rows written so far and clears the record, so its place between the Get calls
 * matters.
 */
#include "engine/render/FontAtlas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/LogCapture.h"
#include "tests/engine/render/FontFile.h"

namespace Engine {
namespace {

class FontAtlasTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(font.Load(Testing::ReadUiFont())) << "assets/fonts font missing"; }
  FontAtlas font;
};

TEST_F(FontAtlasTest, GlyphsHaveMetricsAndAPlaceInTheAtlas) {
  const FontAtlas::Glyph& a = font.Get('A');
  EXPECT_TRUE(a.visible);
  EXPECT_GT(a.advance, FontAtlas::BaseSize * 0.4f);
  EXPECT_LT(a.x0, a.x1);
  EXPECT_LT(a.y0, a.y1);
  // Capital letters sit on the baseline and reach most of the way to the ascent.
  EXPECT_NEAR(a.y0, -static_cast<float>(FontAtlas::Padding), 1.5f);
  EXPECT_GT(a.y1, FontAtlas::BaseSize * 0.6f);
  EXPECT_GT(font.Ascent(), 0.0f);
  EXPECT_LT(font.Descent(), 0.0f);
  // The box and the texture rectangle have the same size in pixels.
  EXPECT_NEAR((a.u1 - a.u0) * FontAtlas::Width, a.x1 - a.x0, 1e-3f);
  // u and v run from 0 to 1 over the atlas, so multiplying by its size gives pixels. If the two
  // sizes differed, the glyph would be drawn stretched.
  EXPECT_NEAR((a.v1 - a.v0) * FontAtlas::Height, a.y1 - a.y0, 1e-3f);

  const FontAtlas::Glyph& space = font.Get(' ');
  EXPECT_FALSE(space.visible);
  EXPECT_GT(space.advance, 0.0f);
}

// Each glyph gets its own rectangle of distance field, whose centre line (value OnEdge) is inside it.
TEST_F(FontAtlasTest, GlyphsDoNotOverlapAndHoldTheirShapes) {
  // The pointers are kept while more glyphs are added, so Get must not move a glyph it has already
  // handed out.
  std::vector<const FontAtlas::Glyph*> glyphs;
  // 33 to 126 is printable ASCII without the space, and 0xC0 to 0xFF is the upper part of Latin-1:
  // 94 + 64 = 158 glyphs.
  for (uint32_t c = 33; c < 127; ++c) glyphs.push_back(&font.Get(c));
  for (uint32_t c = 0xC0; c < 0x100; ++c) glyphs.push_back(&font.Get(c));
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const FontAtlas::Glyph& g = *glyphs[i];
    ASSERT_TRUE(g.visible) << i;
    EXPECT_GE(g.u0, 0.0f);
    EXPECT_LE(g.u1, 1.0f);
    EXPECT_GE(g.v0, 0.0f);
    EXPECT_LE(g.v1, 1.0f);
    for (size_t k = i + 1; k < glyphs.size(); ++k) {
      const FontAtlas::Glyph& o = *glyphs[k];
      // Two rectangles are apart when one ends before the other starts on either axis. Shared
      // edges are allowed.
      bool apart = g.u1 <= o.u0 || o.u1 <= g.u0 || g.v1 <= o.v0 || o.v1 <= g.v0;
      EXPECT_TRUE(apart) << "glyphs " << i << " and " << k << " overlap";
    }
    int inside = 0;
    for (int y = static_cast<int>(g.v0 * FontAtlas::Height); y < static_cast<int>(g.v1 * FontAtlas::Height);
         ++y)
      for (int x = static_cast<int>(g.u0 * FontAtlas::Width); x < static_cast<int>(g.u1 * FontAtlas::Width);
           ++x)
        if (font.Pixels()[static_cast<size_t>(y) * FontAtlas::Width + static_cast<size_t>(x)] >
            FontAtlas::OnEdge)
          ++inside;
    EXPECT_GT(inside, 0) << "glyph " << i << " is empty";
  }
}

TEST_F(FontAtlasTest, RasterizesEachGlyphOnceAndReportsTheRowsItWrote) {
  // Takes the rows marked so far, so the next call reports only those written for the W.
  font.TakeDirtyRows();
  font.Get('W');
  int count = font.GlyphCount();
  FontAtlas::Rows rows = font.TakeDirtyRows();
  EXPECT_LT(rows.first, rows.end);
  const FontAtlas::Glyph& again = font.Get('W');
  EXPECT_EQ(font.GlyphCount(), count);
  FontAtlas::Rows none = font.TakeDirtyRows();
  // The range is half open, so equal ends mean that nothing was written.
  EXPECT_EQ(none.first, none.end);
  // The whole glyph must lie within the reported rows, or copying just those rows to a texture
  // would cut it off.
  EXPECT_GE(again.v0 * FontAtlas::Height, rows.first - 1e-3f);
  EXPECT_LE(again.v1 * FontAtlas::Height, rows.end + 1e-3f);
}

TEST_F(FontAtlasTest, MissingCharactersShowAsQuestionMarks) {
  const FontAtlas::Glyph& question = font.Get('?');
  const FontAtlas::Glyph& missing = font.Get(0x4E2D);  // not in the game's subset
  // The same place in the atlas shows that the question mark is shared and not drawn a second
  // time.
  EXPECT_EQ(missing.u0, question.u0);
  EXPECT_EQ(missing.v0, question.v0);
  EXPECT_EQ(missing.advance, question.advance);
}

TEST_F(FontAtlasTest, KernsPairsTheFontKerns) {
  EXPECT_LT(font.Kerning(font.Get('A'), font.Get('V')), 0.0f);
  EXPECT_EQ(font.Kerning(font.Get('H'), font.Get('H')), 0.0f);
}

TEST(FontAtlas, RefusesWhatIsNotAFontWithoutCrashing) {
  std::string real = Testing::ReadUiFont();
  ASSERT_GT(real.size(), 2000u);
  // The table list follows a 12-byte header, and an entry's offset comes after its 4-byte tag and
  // 4-byte checksum, hence byte 12 + 8.
  std::string corrupt = real;
  // The first table's offset pointed far past the end.
  corrupt[12 + 8] = '\x7F';
  const std::vector<std::string> inputs = {"",
                                           "hello",
                                           std::string(100, '\xFF'),
                                           real.substr(0, 1000),
                                           std::string("\x00\x01\x00\x00\x00\x00", 6) + std::string(20, '\0'),
                                           corrupt};
  for (const std::string& bytes : inputs) {
    // Created anew for each input, so exactly one error is expected per failed load.
    LogCapture log;
    FontAtlas font;
    EXPECT_FALSE(font.Load(bytes)) << bytes.size();
    EXPECT_FALSE(font.Loaded());
    EXPECT_EQ(log.Count(LogType::Error), 1u);
    // Text still lays out: blank glyphs of the engine's model width.
    const FontAtlas::Glyph& g = font.Get('A');
    EXPECT_FALSE(g.visible);
    EXPECT_FLOAT_EQ(g.advance, FontAtlas::BaseSize * 0.6f);
  }
}

}  // namespace
}  // namespace Engine
