/*
 * Lays runs out as one box per code point, with advance and line height proportional to font size.
 * It first breaks the text into lines, then measures line heights, then places boxes from the top
 * down. Each glyph keeps its run index, which is how RunAt leads a point back to a run.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

namespace Engine {

namespace {

struct Item {
  size_t run;
  float advance;
  float size;
  bool space;
};

using Line = std::vector<Item>;

// With room for four equal advances, adding "d" to "ab c" leaves "ab " behind and carries "c"
// over, making "cd". Spaces never start a wrap; they may hang past the edge.
void Place(Line& line, Item item, float maxWidth, bool wordWrap, std::vector<Line>& lines) {
  float width = 0.0f;
  for (const Item& i : line) width += i.advance;
  if (wordWrap && maxWidth > 0.0f && !item.space && !line.empty() && width + item.advance > maxWidth) {
    // Move the word being written to a new line; without a space to break at, break here.
    auto lastSpace = std::find_if(line.rbegin(), line.rend(), [](const Item& i) { return i.space; });
    Line next;
    if (lastSpace != line.rend()) {
      // base() points just past the space, so the space stays on the old line.
      auto wordStart = lastSpace.base();
      next.assign(wordStart, line.end());
      line.erase(wordStart, line.end());
    }
    lines.push_back(std::move(line));
    line = std::move(next);
  }
  line.push_back(item);
}

}  // namespace

std::vector<TextLayout::Glyph> TextLayout::Layout(const std::vector<TextRun>& runs, const Rect& area,
                                                  TextAlignment alignment, bool wordWrap, float baseSize) {
  std::vector<Line> lines;
  Line line;
  for (size_t r = 0; r < runs.size(); ++r) {
    const TextRun& run = runs[r];
    for (unsigned char c : run.text) {
      if ((c & 0xC0) == 0x80 || c == '\r') continue;  // continuation bytes belong to their code point
      if (c == '\n') {
        lines.push_back(std::move(line));
        line = {};
        continue;
      }
      Place(line, {r, run.size * AdvancePerSize, run.size, c == ' ' || c == '\t'}, area.width, wordWrap,
            lines);
    }
  }
  // Pushed even when empty, so a trailing newline counts as a line.
  lines.push_back(std::move(line));

  std::vector<float> heights;
  float total = 0.0f;
  for (const Line& l : lines) {
    float size = 0.0f;
    for (const Item& i : l) size = std::max(size, i.size);
    // An empty line has no glyph to measure and takes the label's base size.
    heights.push_back((l.empty() ? baseSize : size) * LineHeightPerSize);
    total += heights.back();
  }

  // Relies on the enum's order: MiddleRight is 5, giving row 1 and column 2.
  int row = static_cast<int>(alignment) / 3, column = static_cast<int>(alignment) % 3;
  float top = row == 0 ? area.YMax() : row == 1 ? area.Center().y + total * 0.5f : area.YMin() + total;

  std::vector<Glyph> glyphs;
  for (size_t n = 0; n < lines.size(); ++n) {
    const Line& l = lines[n];
    float width = 0.0f, trailing = 0.0f;
    for (const Item& i : l) {
      width += i.advance;
      trailing = i.space ? trailing + i.advance : 0.0f;
    }
    // Trailing spaces do not shift centred or right-aligned text, though they still get boxes.
    width -= trailing;
    float x = column == 0 ? area.XMin() : column == 1 ? area.Center().x - width * 0.5f : area.XMax() - width;
    for (const Item& i : l) {
      glyphs.push_back({Rect(x, top - heights[n], i.advance, heights[n]), i.run, n});
      x += i.advance;
    }
    top -= heights[n];
  }
  return glyphs;
}

std::optional<size_t> TextLayout::RunAt(const std::vector<Glyph>& glyphs, Vector2 localPoint) {
  for (const Glyph& g : glyphs)
    if (g.box.Contains(localPoint)) return g.run;
  return std::nullopt;
}

}  // namespace Engine
