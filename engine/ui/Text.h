#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAlignment.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/TextRun.h"

namespace Engine {

// A text label. The content is read with text() (lower case, as the name Text is the class) and
// written with SetText(). With rich text on (the default) the content is parsed into Runs() by
// RichText; the label's colour, size and bold are the style outside any tag.
class Text : public Graphic {
 public:
  const std::string& text() const { return _text; }
  void SetText(std::string text);
  float FontSize() const { return _fontSize; }
  // A non-finite or non-positive size is refused with an error.
  void SetFontSize(float size);
  TextAlignment Alignment() const { return _alignment; }
  void SetAlignment(TextAlignment alignment) { _alignment = alignment; }
  bool Bold() const { return _bold; }
  void SetBold(bool bold) { _bold = bold; }
  // A heavy dark rim of the letters' own colour, for words that must read over any background (the
  // renderer's distance units, 0 to 0.45; 0 is the renderer's thin default rim).
  float Outline() const { return _outline; }
  void SetOutline(float width) { _outline = width > 0.0f ? (width < 0.45f ? width : 0.45f) : 0.0f; }
  bool RichText() const { return _richText; }
  void SetRichText(bool enabled) { _richText = enabled; }
  bool WordWrap() const { return _wordWrap; }
  void SetWordWrap(bool enabled) { _wordWrap = enabled; }
  // The font's resource name; empty is the renderer's default font.
  const std::string& Font() const { return _font; }
  void SetFont(std::string font) { _font = std::move(font); }

  // The content in styled runs (one run of the plain content with rich text off).
  const std::vector<TextRun>& Runs() const;
  // The content as shown, without tags.
  std::string ParsedText() const;
  // The runs laid out in the rectangle by TextLayout's model (local space).
  std::vector<TextLayout::Glyph> Layout() const;
  // The id of the link drawn under the screen point, through the canvas's camera hook; nullopt when
  // the point is on no link (or off the label).
  std::optional<std::string> FindLinkAt(Vector2 screenPoint) const;

 private:
  std::string _text;
  float _fontSize = 36.0f;
  TextAlignment _alignment = TextAlignment::UpperLeft;
  bool _bold = false;
  float _outline = 0.0f;
  bool _richText = true;
  bool _wordWrap = true;
  std::string _font;

  // Parsed runs, rebuilt when the content or the base style changed since.
  struct Parsed {
    std::string text;
    Engine::Color color;
    float size = 0.0f;
    bool bold = false;
    bool rich = false;
    std::vector<TextRun> runs;
  };
  mutable std::optional<Parsed> _parsed;
};

}  // namespace Engine
