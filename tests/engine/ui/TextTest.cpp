/*
 * Text layout is checked at two levels. The first tests call the layout function directly on
 * hand-made runs and compare glyph boxes, line numbers and run lookups with pixel values worked
 * out from a fixed glyph size. The later tests go through a label on a canvas, where a screen
 * point must lead back to a link and where the parsed runs must follow the label's setters. In
 * both, y grows upwards, so lines after the first have lower y values.
 */
#include <optional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

using Engine::Rect;
using Engine::TextAlignment;
using Engine::TextLayout;
using Engine::TextRun;
using Engine::Vector2;

// Size 10: every character is 6 wide, every line 12 tall.
std::vector<TextRun> Runs(std::initializer_list<std::pair<const char*, const char*>> texts) {
  // The place of a pair in the list is the index that RunAt reports for its glyphs.
  std::vector<TextRun> runs;
  for (auto [text, link] : texts) runs.push_back(TextRun{text, Engine::Color::White(), 10.0f, false, link});
  return runs;
}

TEST(TextLayoutTest, AlignmentPlacesTheBlock) {
  struct Case {
    TextAlignment alignment;
    Rect first;  // box of the first glyph of "abc"
  };
  // The area spans x -150..150 and y -50..50, and "abc" is 18 wide and 12 tall. Centred it starts
  // at -9, right-aligned at 150 - 18 = 132, and at the top its box starts at 50 - 12 = 38.
  const Rect area(-150, -50, 300, 100);
  for (const Case& c : {Case{TextAlignment::UpperLeft, Rect(-150, 38, 6, 12)},
                        Case{TextAlignment::MiddleCenter, Rect(-9, -6, 6, 12)},
                        Case{TextAlignment::LowerRight, Rect(132, -50, 6, 12)},
                        Case{TextAlignment::UpperRight, Rect(132, 38, 6, 12)}}) {
    SCOPED_TRACE(static_cast<int>(c.alignment));
    auto glyphs = TextLayout::Layout(Runs({{"abc", ""}}), area, c.alignment, true, 10);
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_EQ(glyphs[0].box, c.first);
  }
}

TEST(TextLayoutTest, LinesBreakAtNewlinesAndWrapBeforeWords) {
  const Rect area(0, -100, 60, 100);  // ten characters a line
  // "aaaa bbbb " fills the ten places, so "cccc" moves down whole. "\r\n" is one break, and "ee"
  // joins the twelve f's across the run border into a word of fourteen, which is cut after ten.
  auto glyphs =
      TextLayout::Layout(Runs({{"aaaa bbbb ", ""}, {"cccc", "x"}, {" dd\r\nee", ""}, {"ffffffffffff", ""}}),
                         area, TextAlignment::UpperLeft, true, 10);
  std::vector<std::pair<size_t, float>> starts;  // (line, x) of each line's first glyph
  for (size_t i = 0; i < glyphs.size(); ++i)
    if (i == 0 || glyphs[i].line != glyphs[i - 1].line) starts.push_back({glyphs[i].line, glyphs[i].box.x});
  EXPECT_EQ(starts.size(), 4u);                         // "aaaa bbbb " / "cccc dd" / "eeffffffff" / "ffff"
  EXPECT_EQ(TextLayout::RunAt(glyphs, {3, -14}), 1u);   // first "c", second line
  EXPECT_EQ(TextLayout::RunAt(glyphs, {57, -2}), 0u);   // the trailing space of line one
  EXPECT_EQ(TextLayout::RunAt(glyphs, {3, -26}), 2u);   // "e"
  EXPECT_EQ(TextLayout::RunAt(glyphs, {15, -26}), 3u);  // the long word broke after "ee"
  EXPECT_EQ(TextLayout::RunAt(glyphs, {27, -38}), std::nullopt);

  auto unwrapped =
      TextLayout::Layout(Runs({{"aaaa bbbb cccc", ""}}), area, TextAlignment::UpperLeft, false, 10);
  EXPECT_EQ(unwrapped.back().line, 0u);
  EXPECT_EQ(unwrapped.back().box.x, 78);
}

TEST(TextLayoutTest, MultiByteCharactersAreOneGlyphAndEmptyLinesKeepTheirHeight) {
  // The run has size 10 but the label size passed is 20, so the empty line takes 24 while the
  // lines with glyphs take 12. The newlines yield no glyphs.
  auto glyphs = TextLayout::Layout(Runs({{"\xC3\xA9\xE2\x82\xAC\n\nx", ""}}), Rect(0, -100, 300, 100),
                                   TextAlignment::UpperLeft, true, 20);
  ASSERT_EQ(glyphs.size(), 3u);
  EXPECT_EQ(glyphs[1].box.x, 6);
  EXPECT_EQ(glyphs[2].box.y, -12 - 24 - 12);  // the empty line is as tall as the label's size
}

class TextTest : public testing::Test, public UiTest::UiFixture {
 protected:
  // The canvas can be made in the initializer because the UiFixture base, with its scene, is
  // constructed before the members.
  TextTest() : canvas(MakeCanvas("Canvas")) {
    auto& go = scene().CreateGameObjectWith<Engine::RectTransform>("Label", &canvas.transform());
    Place(go, {300, 400}, {300, 100});  // x 150..450, y 350..450
    label = &go.AddComponent<Engine::Text>();
    label->SetFontSize(10);
  }
  Engine::Canvas& canvas;
  Engine::Text* label = nullptr;
};

TEST_F(TextTest, FindsTheLinkUnderAScreenPoint) {
  label->SetText("Read <link=\"https://example.org/terms\">terms</link> now");
  // A glyph owns its left and lower edges but not its right one: x 180 and y 438 hit, x 210
  // misses. The point at y 460 lies above the label itself.
  struct Case {
    Vector2 screen;
    std::optional<std::string> link;
  };
  // "Read " x 150..180, "terms" 180..210, " now" 210..234; the line is y 438..450.
  for (const Case& c :
       {Case{{185, 445}, "https://example.org/terms"}, Case{{180, 438}, "https://example.org/terms"},
        Case{{209.9f, 449.9f}, "https://example.org/terms"}, Case{{179.9f, 445}, std::nullopt},
        Case{{210, 445}, std::nullopt}, Case{{185, 437.9f}, std::nullopt}, Case{{185, 460}, std::nullopt}}) {
    SCOPED_TRACE(testing::Message() << c.screen);
    EXPECT_EQ(label->FindLinkAt(c.screen), c.link);
  }
  // The label's canvas scale counts: at 2x the link is twice as far from the label's centre.
  canvas.SetScaleFactor(2);
  auto* rect = static_cast<Engine::RectTransform*>(&label->transform());
  // The centre is read after the scale change, so the probe does not depend on where scaling moved
  // the label. The offset (-115, 45) becomes (-230, 90).
  Engine::Vector3 centre = rect->Position();
  EXPECT_EQ(label->FindLinkAt({centre.x + 2 * (185 - 300), centre.y + 2 * (445 - 400)}),
            "https://example.org/terms");
}

TEST_F(TextTest, RunsFollowTheLabelStyleAndRichTextSwitch) {
  label->SetText("<b>x</b>y");
  label->SetColor(Engine::Color::Red());
  ASSERT_EQ(label->Runs().size(), 2u);
  EXPECT_EQ(label->Runs()[1].color, Engine::Color::Red());
  // The runs were already read above, so this shows that a later style change still reaches them.
  label->SetFontSize(30);
  EXPECT_EQ(label->Runs()[0].size, 30);
  EXPECT_EQ(label->ParsedText(), "xy");
  label->SetRichText(false);
  EXPECT_EQ(label->ParsedText(), "<b>x</b>y");
  label->SetText("");
  EXPECT_TRUE(label->Runs().empty());
}

}  // namespace
