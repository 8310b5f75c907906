/*
 * Parses marked-up strings into runs of styled text and compares them with the expected runs. The
 * helpers build those runs against one base style; a table covers tags for bold, colour, size,
 * links and line breaks along with malformed input, and two single tests cover stripping tags and
 * a base style that is already bold.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/math/ColorUtility.h"
#include "engine/ui/RichText.h"

namespace {

using Engine::Color;
using Engine::RichText;
using Engine::TextRun;

// Relative sizes in the table count from this 40: 50% gives 20 and +10 gives 50.
const RichText::Style kBase{Color::White(), 40.0f, false};

// The result is dereferenced unchecked, so pass only strings that parse as a colour.
Color Html(const char* text) {
  return *Engine::ColorUtility::TryParseHtmlString(text);
}

TextRun Plain(std::string text) {
  return TextRun{std::move(text), kBase.color, kBase.size, false, {}};
}

// Takes the complete style of the run, not just what differs from the base.
TextRun Styled(std::string text, Color color, float size, bool bold, std::string link = {}) {
  return TextRun{std::move(text), color, size, bold, std::move(link)};
}

struct ParseCase {
  const char* name;
  const char* text;
  std::vector<TextRun> runs;
};

class RichTextParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParseTest, ParsesIntoStyledRuns) {
  const ParseCase& c = GetParam();
  EXPECT_EQ(RichText::Parse(c.text, kBase), c.runs);
}

// Tag names ignore case, and quotes around a value are optional. Tags that are unknown or have a
// bad value stay in the text and do not split the run. A closing tag of a known kind with nothing
// to close vanishes, so "a" and "b" join into one run. EmptyLinkIdIsLiteral shows both rules: the
// opening tag stays as text, which leaves its closing tag with no partner.
INSTANTIATE_TEST_SUITE_P(
    Table, RichTextParseTest,
    testing::Values(
        ParseCase{"Empty", "", {}}, ParseCase{"PlainText", "Tap To Start", {Plain("Tap To Start")}},
        ParseCase{"BoldColourNested",
                  "<b><color=#02CE55>Allow now</color></b>, so you will not be distracted",
                  {Styled("Allow now", Html("#02CE55"), 40, true), Plain(", so you will not be distracted")}},
        ParseCase{"ColourWithAlphaAndNames",
                  "<color=#FF000080>a</color><color=yellow>b</color><COLOR=\"blue\">c</color>",
                  {Styled("a", Color(1, 0, 0, 128.0f / 255.0f), 40, false),
                   Styled("b", Html("yellow"), 40, false), Styled("c", Html("blue"), 40, false)}},
        ParseCase{
            "SizeForms",
            "<size=60>x3</size>\r\nGreat<size=50%>h</size><size=+10>p</size><size=20px>q</size>",
            {Styled("x3", kBase.color, 60, false), Plain("\r\nGreat"), Styled("h", kBase.color, 20, false),
             Styled("p", kBase.color, 50, false), Styled("q", kBase.color, 20, false)}},
        ParseCase{"LinksQuotedAndBare",
                  "Read <link=\"https://example.org/terms\">terms</link> and <link=privacy>privacy</link>.",
                  {Plain("Read "), Styled("terms", kBase.color, 40, false, "https://example.org/terms"),
                   Plain(" and "), Styled("privacy", kBase.color, 40, false, "privacy"), Plain(".")}},
        ParseCase{"NestingRestoresOuterStyle",
                  "<color=red>r<color=blue>b</color>r</color>",
                  {Styled("r", Html("red"), 40, false), Styled("b", Html("blue"), 40, false),
                   Styled("r", Html("red"), 40, false)}},
        ParseCase{"UnknownAndBrokenTagsStayLiteral",
                  "<i>x</i> <color=#12>y <size=-50>z <size=abc>a<b",
                  {Plain("<i>x</i> <color=#12>y <size=-50>z <size=abc>a<b")}},
        ParseCase{"StrayClosingTagsAreDropped", "a</b></color>b</link>", {Plain("ab")}},
        ParseCase{"UnclosedTagRunsToTheEnd",
                  "<b>bold to the end",
                  {Styled("bold to the end", kBase.color, 40, true)}},
        ParseCase{"BracketInsideTextBeforeTag",
                  "1 < 2 <b>yes</b>",
                  {Plain("1 < 2 "), Styled("yes", kBase.color, 40, true)}},
        ParseCase{"LineBreakTag", "a<br>b", {Plain("a\nb")}},
        ParseCase{"EmptyLinkIdIsLiteral", "<link=>x</link>", {Plain("<link=>x")}}),
    [](const auto& info) { return std::string(info.param.name); });

// The i tags survive because the parser treats them as ordinary text, so they would be shown too.
TEST(RichTextTest, StripTagsKeepsWhatIsShown) {
  EXPECT_EQ(RichText::StripTags("<b><color=#02CE55>Allow now</color></b>, later <i>!</i>"),
            "Allow now, later <i>!</i>");
}

TEST(RichTextTest, BaseBoldAppliesEverywhere) {
  RichText::Style bold = kBase;
  bold.bold = true;
  // The tag changes nothing when the base is bold, so both letters share a style and form a single
  // run.
  EXPECT_EQ(RichText::Parse("a<b>b</b>", bold), (std::vector<TextRun>{Styled("ab", kBase.color, 40, true)}));
}

}  // namespace
