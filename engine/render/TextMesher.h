#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/FontAtlas.h"
#include "engine/ui/TextAlignment.h"
#include "engine/ui/TextRun.h"

namespace Engine {

// Lays text runs out with the font's real glyphs, in a label's rectangle (its local space). The rules
// are the engine's text model (see TextLayout): lines end at '\n' and, with word wrap, before a word
// that would cross the right edge (a longer word breaks between characters); each line is aligned
// without its trailing spaces and is LineHeightPerSize x its largest size tall, so hit tests by the
// model and the drawn text agree line by line. Glyph widths and kerning are the font's. The buffers
// are kept between calls: laying out the same text every frame does not allocate.
class TextMesher {
 public:
  struct Quad {
    Rect box;  // local space
    float u0, v0, u1, v1;
    Color color;
    bool bold;
    size_t run;
    size_t line;
  };
  struct Line {
    float width;  // without trailing spaces
    float height;
  };

  void Build(const std::vector<TextRun>& runs, const Rect& area, TextAlignment alignment, bool wordWrap,
             float baseSize, FontAtlas& font);

  const std::vector<Quad>& Quads() const { return _quads; }
  const std::vector<Line>& Lines() const { return _lineInfo; }

  // The next code point of UTF-8 text at `index` (moved past it); malformed bytes give U+FFFD.
  static uint32_t NextCodepoint(std::string_view text, size_t& index);

 private:
  struct Item {
    const FontAtlas::Glyph* glyph;
    size_t run;
    float advance;
    float size;
    bool space;
  };

  std::vector<Item> _items;
  std::vector<size_t> _lineStarts;
  std::vector<Line> _lineInfo;
  std::vector<Quad> _quads;
};

}  // namespace Engine
