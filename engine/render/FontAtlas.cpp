/*
 * Turns a TrueType font into a texture of signed distance glyphs, filled as characters are asked
 * for. Load checks and opens the font and empties the atlas; it has to succeed before Get returns
 * real glyphs. Get looks in the cache and calls Rasterize on a miss, which packs the glyph into
 * the current row of the texture. Changed rows gather in a dirty range until TakeDirtyRows hands
 * it over.
 */
#include "engine/render/FontAtlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cstring>

#include "engine/log/Debug.h"

namespace Engine {

// The font info keeps pointing into data, so the bytes must stay unchanged and in place as long as
// info is used.
struct FontAtlas::Impl {
  std::string data;
  stbtt_fontinfo info{};
  float scale = 1.0f;
};

namespace {

uint32_t ReadU32(const std::string& d, size_t at) {
  return (static_cast<uint32_t>(static_cast<uint8_t>(d[at])) << 24) |
         (static_cast<uint32_t>(static_cast<uint8_t>(d[at + 1])) << 16) |
         (static_cast<uint32_t>(static_cast<uint8_t>(d[at + 2])) << 8) |
         static_cast<uint32_t>(static_cast<uint8_t>(d[at + 3]));
}
uint16_t ReadU16(const std::string& d, size_t at) {
  return static_cast<uint16_t>((static_cast<uint8_t>(d[at]) << 8) | static_cast<uint8_t>(d[at + 1]));
}

// stb_truetype trusts its input. This checks the outer structure it walks first: a TrueType header,
// a table directory inside the data, and the tables it reads, each inside the data.
bool LooksLikeTrueType(const std::string& d, std::string* why) {
  auto fail = [why](const char* reason) {
    *why = reason;
    return false;
  };
  if (d.size() < 12) return fail("too short");
  uint32_t version = ReadU32(d, 0);
  if (version != 0x00010000u && version != 0x74727565u /* 'true' */)
    return fail("not a TrueType outline font");
  size_t tables = ReadU16(d, 4);
  // The header takes 12 bytes and each directory entry 16, so ten tables need at least 172 bytes.
  // This must hold before the loop reads the entries.
  if (12 + tables * 16 > d.size()) return fail("table directory past the end");
  const char* required[] = {"cmap", "head", "hhea", "hmtx", "loca", "glyf", "maxp"};
  int found = 0;
  for (size_t i = 0; i < tables; ++i) {
    size_t entry = 12 + i * 16;
    uint64_t offset = ReadU32(d, entry + 8), length = ReadU32(d, entry + 12);
    // Both numbers are 64 bits wide, so the sum of two 32-bit values cannot wrap round and pass
    // the test.
    if (offset + length > d.size()) return fail("a table lies past the end");
    for (const char* tag : required)
      if (std::memcmp(d.data() + entry, tag, 4) == 0) ++found;
  }
  if (found < 7) return fail("tables missing");
  return true;
}

}  // namespace

FontAtlas::FontAtlas() : _pixels(static_cast<size_t>(Width) * Height, 0) {
  // Gives text some width while no font is loaded.
  _blank.advance = BaseSize * 0.6f;
}

FontAtlas::~FontAtlas() = default;

bool FontAtlas::Load(std::string ttf) {
  _impl.reset();
  _glyphs.clear();
  std::fill(_pixels.begin(), _pixels.end(), uint8_t{0});
  _penX = _penY = 1;
  _rowHeight = 0;
  _dirtyFirst = 0;
  // Marks the whole texture as changed, so that the cleared pixels replace the old font's glyphs
  // too.
  _dirtyEnd = Height;
  _fullWarned = false;

  std::string why;
  if (!LooksLikeTrueType(ttf, &why)) {
    Debug::LogError("FontAtlas: refused the font (" + why + ")");
    return false;
  }
  auto impl = std::make_unique<Impl>();
  impl->data = std::move(ttf);
  const auto* bytes = reinterpret_cast<const unsigned char*>(impl->data.data());
  // The font must have a question mark, because Get draws it in place of characters the font
  // lacks.
  if (!stbtt_InitFont(&impl->info, bytes, stbtt_GetFontOffsetForIndex(bytes, 0)) ||
      stbtt_FindGlyphIndex(&impl->info, '?') == 0) {
    Debug::LogError("FontAtlas: refused the font (unreadable tables)");
    return false;
  }
  impl->scale = stbtt_ScaleForMappingEmToPixels(&impl->info, BaseSize);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&impl->info, &ascent, &descent, &gap);
  _ascent = static_cast<float>(ascent) * impl->scale;
  _descent = static_cast<float>(descent) * impl->scale;
  _lineGap = static_cast<float>(gap) * impl->scale;
  _impl = std::move(impl);
  return true;
}

const FontAtlas::Glyph& FontAtlas::Get(uint32_t codepoint) {
  if (!_impl) return _blank;
  auto it = _glyphs.find(codepoint);
  if (it != _glyphs.end()) return it->second;
  // The second condition stops Get from calling itself without end. The copy shares the question
  // mark's place in the texture and takes no room of its own.
  if (stbtt_FindGlyphIndex(&_impl->info, static_cast<int>(codepoint)) == 0 && codepoint != '?') {
    const Glyph& fallback = Get('?');
    return _glyphs.emplace(codepoint, fallback).first->second;
  }
  return _glyphs.emplace(codepoint, Rasterize(codepoint)).first->second;
}

FontAtlas::Glyph FontAtlas::Rasterize(uint32_t codepoint) {
  Glyph g;
  g.index = stbtt_FindGlyphIndex(&_impl->info, static_cast<int>(codepoint));
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&_impl->info, g.index, &advance, &bearing);
  g.advance = static_cast<float>(advance) * _impl->scale;

  int w = 0, h = 0, xoff = 0, yoff = 0;
  unsigned char* sdf =
      stbtt_GetGlyphSDF(&_impl->info, _impl->scale, g.index, Padding, OnEdge, PerPixel, &w, &h, &xoff, &yoff);
  if (!sdf) return g;  // blank glyph (a space)
  // Starts a new row below the tallest glyph of this one. The extra pixel in each direction keeps
  // neighbours apart when the texture is filtered.
  if (_penX + w + 1 > Width) {
    _penX = 1;
    _penY += _rowHeight + 1;
    _rowHeight = 0;
  }
  // The glyph keeps its advance, so the text's spacing holds, and Get caches it blank, so it is
  // not tried again.
  if (_penY + h + 1 > Height || w + 2 > Width) {
    stbtt_FreeSDF(sdf, nullptr);
    if (!_fullWarned) Debug::LogWarning("FontAtlas: the texture is full; new glyphs are left blank");
    _fullWarned = true;
    return g;
  }
  for (int row = 0; row < h; ++row)
    std::memcpy(&_pixels[static_cast<size_t>(_penY + row) * Width + static_cast<size_t>(_penX)],
                sdf + static_cast<size_t>(row) * static_cast<size_t>(w), static_cast<size_t>(w));
  stbtt_FreeSDF(sdf, nullptr);

  g.visible = true;
  g.x0 = static_cast<float>(xoff);
  g.x1 = static_cast<float>(xoff + w);
  // The bitmap's offsets point down while glyph coordinates point up: yoff = -30 with h = 40 gives
  // y1 = 30 and y0 = -10. The first bitmap row is the top, so v0 belongs to y1.
  g.y1 = static_cast<float>(-yoff);
  g.y0 = static_cast<float>(-yoff - h);
  g.u0 = static_cast<float>(_penX) / Width;
  g.u1 = static_cast<float>(_penX + w) / Width;
  g.v0 = static_cast<float>(_penY) / Height;
  g.v1 = static_cast<float>(_penY + h) / Height;

  // Equal ends mean that nothing is waiting. An empty range is replaced and not widened, as its 0
  // would pull in all rows from the top.
  if (_dirtyFirst == _dirtyEnd) {
    _dirtyFirst = _penY;
    _dirtyEnd = _penY + h;
  } else {
    _dirtyFirst = std::min(_dirtyFirst, _penY);
    _dirtyEnd = std::max(_dirtyEnd, _penY + h);
  }
  _penX += w + 1;
  _rowHeight = std::max(_rowHeight, h);
  return g;
}

float FontAtlas::Kerning(const Glyph& left, const Glyph& right) const {
  if (!_impl || left.index == 0 || right.index == 0) return 0.0f;
  // The kerning comes in font units and is scaled to pixels at BaseSize, like the advances.
  return static_cast<float>(stbtt_GetGlyphKernAdvance(&_impl->info, left.index, right.index)) * _impl->scale;
}

FontAtlas::Rows FontAtlas::TakeDirtyRows() {
  // The end row is exclusive. Taking the range clears it, so the caller has to use these rows now.
  Rows rows{_dirtyFirst, _dirtyEnd};
  _dirtyFirst = _dirtyEnd = 0;
  return rows;
}

}  // namespace Engine
