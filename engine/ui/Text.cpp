/*
 * Caches the label's styled runs and derives plain text, glyph layout and link hits from them.
 * Setters only store values; Runs() compares its inputs with the cached copy and parses again when
 * one differs. A link lookup goes from screen point to local point to glyph to run.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/log/Debug.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace Engine {

void Text::SetText(std::string text) {
  _text = std::move(text);
}

void Text::SetFontSize(float size) {
  if (!std::isfinite(size) || size <= 0.0f) {
    Debug::LogError("Text '" + name() + "': refused the font size " + std::to_string(size));
    return;
  }
  _fontSize = size;
}

// The reference lasts until a call that finds a changed input and replaces the cache.
const std::vector<TextRun>& Text::Runs() const {
  Engine::Color color = Color();
  if (_parsed && _parsed->text == _text && _parsed->color == color && _parsed->size == _fontSize &&
      _parsed->bold == _bold && _parsed->rich == _richText)
    return _parsed->runs;
  Parsed parsed{_text, color, _fontSize, _bold, _richText, {}};
  if (_richText) {
    parsed.runs = RichText::Parse(_text, RichText::Style{color, _fontSize, _bold});
  } else if (!_text.empty()) {
    // Empty text yields no runs, which keeps the rule that no run is empty.
    parsed.runs.push_back(TextRun{_text, color, _fontSize, _bold, {}});
  }
  _parsed = std::move(parsed);
  return _parsed->runs;
}

std::string Text::ParsedText() const {
  std::string plain;
  for (const TextRun& run : Runs()) plain += run.text;
  return plain;
}

std::vector<TextLayout::Glyph> Text::Layout() const {
  RectTransform* rect = rectTransform();
  Engine::Rect area = rect ? rect->Rect() : Engine::Rect();
  return TextLayout::Layout(Runs(), area, _alignment, _wordWrap, _fontSize);
}

std::optional<std::string> Text::FindLinkAt(Vector2 screenPoint) const {
  RectTransform* rect = rectTransform();
  if (!rect) return std::nullopt;
  // The same ray the event system hit-tests this canvas with.
  Canvas* owner = canvas();
  // Left empty for an overlay canvas, which the utility reads as screen pixels being world space.
  ScreenRay camera;
  if (owner && owner->RootCanvas().RenderMode() != Engine::RenderMode::ScreenSpaceOverlay)
    camera = owner->RootCanvas().EventRay();
  std::optional<Vector2> local =
      RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, screenPoint, camera);
  if (!local) return std::nullopt;
  // Layout() calls Runs() again, but no input has changed in between, so this reference stays
  // valid and the glyphs' run indices match it.
  const std::vector<TextRun>& runs = Runs();
  std::optional<size_t> run = TextLayout::RunAt(Layout(), *local);
  if (!run || runs[*run].link.empty()) return std::nullopt;
  return runs[*run].link;
}

}  // namespace Engine
