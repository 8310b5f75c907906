/*
 * Turns runs of text into positioned glyph quads. Build first decodes the text into items and line
 * starts, then measures each line, and finally places the glyphs, because alignment needs the
 * finished widths and total height. Items keep pointers to the font's glyphs, so these must stay
 * put while further glyphs are fetched.
 */
#include "engine/render/TextMesher.h"

#include <algorithm>

#include "engine/ui/TextLayout.h"

namespace Engine {

// Decodes one UTF-8 sequence and moves `i` past it; `i` must be inside the text. Bytes C3 A9 give
// (3 << 6) | 0x29 = 0xE9.
uint32_t TextMesher::NextCodepoint(std::string_view text, size_t& i) {
  auto byte = [&](size_t at) { return static_cast<uint8_t>(text[at]); };
  uint8_t lead = byte(i);
  int length = lead < 0x80           ? 1
               : (lead >> 5) == 0x6  ? 2
               : (lead >> 4) == 0xE  ? 3
               : (lead >> 3) == 0x1E ? 4
                                     : 0;
  // A stray or cut-off lead uses up one byte, so the caller's loop still moves on.
  if (length == 0 || i + static_cast<size_t>(length) > text.size()) {
    ++i;
    return 0xFFFD;
  }
  uint32_t cp = length == 1   ? lead
                : length == 2 ? (lead & 0x1Fu)
                : length == 3 ? (lead & 0x0Fu)
                              : (lead & 0x07u);
  for (int k = 1; k < length; ++k) {
    uint8_t next = byte(i + static_cast<size_t>(k));
    if ((next & 0xC0) != 0x80) {
      // Skip only the lead, so that the byte that broke the sequence is decoded afresh: C3 41
      // gives U+FFFD, then 'A'.
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (next & 0x3Fu);
  }
  i += static_cast<size_t>(length);
  return cp;
}

void TextMesher::Build(const std::vector<TextRun>& runs, const Rect& area, TextAlignment alignment,
                       bool wordWrap, float baseSize, FontAtlas& font) {
  _items.clear();
  _lineStarts.clear();
  _lineInfo.clear();
  _quads.clear();
  // Even empty text has one line, with the height of baseSize.
  _lineStarts.push_back(0);

  float lineWidth = 0.0f;
  const FontAtlas::Glyph* previous = nullptr;
  for (size_t r = 0; r < runs.size(); ++r) {
    const TextRun& run = runs[r];
    const float scale = run.size / FontAtlas::BaseSize;
    std::string_view text = run.text;
    for (size_t i = 0; i < text.size();) {
      uint32_t cp = NextCodepoint(text, i);
      if (cp == '\r') continue;
      if (cp == '\n') {
        _lineStarts.push_back(_items.size());
        lineWidth = 0.0f;
        previous = nullptr;
        continue;
      }
      bool space = cp == ' ' || cp == '\t';
      const FontAtlas::Glyph& glyph = font.Get(cp == '\t' ? ' ' : cp);
      float advance = glyph.advance * scale;
      // The kern is kept in the later glyph's advance, at that glyph's scale.
      if (previous) advance += font.Kerning(*previous, glyph) * scale;
      previous = &glyph;
      size_t lineStart = _lineStarts.back();
      // Spaces may run past the edge without wrapping, and a line takes at least one item, however
      // narrow the area.
      if (wordWrap && area.width > 0.0f && !space && _items.size() > lineStart &&
          lineWidth + advance > area.width) {
        // Move the word being written to a new line; without a space to break at, break here.
        size_t next = _items.size();
        for (size_t k = _items.size(); k > lineStart; --k) {
          if (_items[k - 1].space) {
            next = k;
            break;
          }
        }
        _lineStarts.push_back(next);
        lineWidth = 0.0f;
        // The moved items count towards the new line. With advances of 10 and a width of 45, the
        // last letter of "aa bb" breaks at item 3 and leaves lineWidth at 10 for the first b.
        for (size_t k = next; k < _items.size(); ++k) lineWidth += _items[k].advance;
      }
      _items.push_back({&glyph, r, advance, run.size, space});
      lineWidth += advance;
    }
  }

  const float lineFactor = TextLayout::LineHeightPerSize;
  float total = 0.0f;
  for (size_t n = 0; n < _lineStarts.size(); ++n) {
    size_t begin = _lineStarts[n], end = n + 1 < _lineStarts.size() ? _lineStarts[n + 1] : _items.size();
    float size = 0.0f, width = 0.0f, trailing = 0.0f;
    for (size_t k = begin; k < end; ++k) {
      size = std::max(size, _items[k].size);
      width += _items[k].advance;
      // Any other glyph resets this, so only spaces at the line's end are left out of the width
      // used for alignment.
      trailing = _items[k].space ? trailing + _items[k].advance : 0.0f;
    }
    _lineInfo.push_back({width - trailing, (end == begin ? baseSize : size) * lineFactor});
    total += _lineInfo.back().height;
  }

  // Alignments count row by row in threes from the top left: 5 is row 1, column 2, so middle
  // right.
  int row = static_cast<int>(alignment) / 3, column = static_cast<int>(alignment) % 3;
  float top = row == 0 ? area.YMax() : row == 1 ? area.Center().y + total * 0.5f : area.YMin() + total;
  const float fontHeight = font.Ascent() - font.Descent();
  for (size_t n = 0; n < _lineStarts.size(); ++n) {
    size_t begin = _lineStarts[n], end = n + 1 < _lineStarts.size() ? _lineStarts[n + 1] : _items.size();
    const Line& line = _lineInfo[n];
    float x = column == 0   ? area.XMin()
              : column == 1 ? area.Center().x - line.width * 0.5f
                            : area.XMax() - line.width;
    // The font's ascent-to-descent band centred in the line.
    float s = line.height / lineFactor / FontAtlas::BaseSize;
    // The line's largest size sets `s`, and glyphs of smaller runs share that baseline.
    float baseline = top - (line.height - fontHeight * s) * 0.5f - font.Ascent() * s;
    for (size_t k = begin; k < end; ++k) {
      const Item& item = _items[k];
      const FontAtlas::Glyph& g = *item.glyph;
      // Glyphs with nothing to draw get no quad but still move the pen.
      if (g.visible) {
        const TextRun& run = runs[item.run];
        float gs = item.size / FontAtlas::BaseSize;
        // Kerning moves the glyph, not its box: the box starts at the pen minus the kern.
        float pen = x + item.advance - g.advance * gs;
        Rect box(pen + g.x0 * gs, baseline + g.y0 * gs, (g.x1 - g.x0) * gs, (g.y1 - g.y0) * gs);
        _quads.push_back({box, g.u0, g.v0, g.u1, g.v1, run.color, run.bold, item.run, n});
      }
      x += item.advance;
    }
    top -= line.height;
  }
}

}  // namespace Engine
