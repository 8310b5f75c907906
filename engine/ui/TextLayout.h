#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/TextAlignment.h"
#include "engine/ui/TextRun.h"

namespace Engine {

// The engine's own text metrics, used for hit tests until a renderer measures real glyphs: every
// character (UTF-8 code point) is a box AdvancePerSize x its size wide and the line's height tall;
// a line is LineHeightPerSize x its largest size tall (an empty line uses the label's size). Lines
// end at '\n' ('\r' is ignored) and, with word wrap, before a word that would cross the right edge
// (a word longer than a line breaks between characters). Each line is aligned on its own without
// its trailing spaces; the block of lines is aligned vertically in the rectangle.
class TextLayout {
 public:
  static constexpr float AdvancePerSize = 0.6f;
  static constexpr float LineHeightPerSize = 1.2f;

  struct Glyph {
    Rect box;    // in the label's local space
    size_t run;  // index into the runs
    size_t line;
  };

  TextLayout() = delete;

  static std::vector<Glyph> Layout(const std::vector<TextRun>& runs, const Rect& area,
                                   TextAlignment alignment, bool wordWrap, float baseSize);
  // The run of the glyph whose box holds the point, if any.
  static std::optional<size_t> RunAt(const std::vector<Glyph>& glyphs, Vector2 localPoint);
};

}  // namespace Engine
