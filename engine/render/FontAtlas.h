#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {

// A TrueType font rendered into one single-channel texture of signed distances, glyph by glyph as
// text first needs them (so any character the font has can be shown, and a game that shows few
// characters rasterizes few). Distances let one atlas serve every size, and bold as a thicker
// threshold. Metrics are in pixels at BaseSize; scale them by size / BaseSize. Without a font (or
// after a failed Load) every glyph is an invisible box of the engine's text metrics' width.
class FontAtlas {
 public:
  static constexpr int Width = 1024;
  static constexpr int Height = 512;
  static constexpr float BaseSize = 36.0f;  // em size the glyphs are rendered at
  static constexpr int Padding = 6;         // pixels of distance field around each glyph
  // Distance value of the outline (0..255) and value change per pixel of distance.
  static constexpr int OnEdge = 128;
  static constexpr float PerPixel = 128.0f / static_cast<float>(Padding);

  struct Glyph {
    int index = 0;         // glyph index in the font (0: none)
    float advance = 0.0f;  // pen advance
    // Quad relative to the pen on the baseline, y up; empty for blank glyphs.
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;  // texture coordinates, v down the texture
    bool visible = false;
  };

  FontAtlas();
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  // Takes the bytes of a .ttf. Data that is not a usable TrueType font is refused (false, with an
  // error logged) and leaves the atlas without a font.
  bool Load(std::string ttf);
  bool Loaded() const { return _impl != nullptr; }

  // The glyph of a code point, rasterized on first use. A code point the font lacks gives the glyph
  // of '?'. When the texture is full, new glyphs are blank (a warning is logged once).
  const Glyph& Get(uint32_t codepoint);
  // Extra advance between two glyphs (kerning), in pixels at BaseSize.
  float Kerning(const Glyph& left, const Glyph& right) const;

  float Ascent() const { return _ascent; }
  float Descent() const { return _descent; }  // negative: below the baseline
  float LineGap() const { return _lineGap; }

  // Width x Height bytes, row 0 at the top.
  const std::vector<uint8_t>& Pixels() const { return _pixels; }
  // Rows written since the last call ([first, end), empty when nothing changed); clears them.
  struct Rows {
    int first = 0;
    int end = 0;
  };
  Rows TakeDirtyRows();
  int GlyphCount() const { return static_cast<int>(_glyphs.size()); }

 private:
  struct Impl;
  Glyph Rasterize(uint32_t codepoint);

  std::unique_ptr<Impl> _impl;
  std::unordered_map<uint32_t, Glyph> _glyphs;
  std::vector<uint8_t> _pixels;
  float _ascent = BaseSize * 0.8f;
  float _descent = -BaseSize * 0.2f;
  float _lineGap = 0.0f;
  // Shelf packing: glyphs fill rows left to right; a row is as tall as its tallest glyph.
  int _penX = 1, _penY = 1, _rowHeight = 0;
  int _dirtyFirst = 0, _dirtyEnd = 0;
  bool _fullWarned = false;
  Glyph _blank;
};

}  // namespace Engine
