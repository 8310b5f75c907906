/*
 * Gathers vertices and indices for a pass and cuts the indices into draws by clip. SetClip only
 * stores the clip; the next triangle makes Current() continue the last draw or open another, so a
 * clip that gets no triangles costs no draw.
 */
#include "engine/render/SpriteBatch.h"

#include <algorithm>
#include <cmath>

namespace Engine {

uint32_t SpriteVertex::Pack(const Color& c) {
  auto byte = [](float v) {
    if (!(v > 0.0f)) return 0u;  // also NaN
    if (v >= 1.0f) return 255u;
    return static_cast<uint32_t>(std::lround(v * 255.0f));
  };
  return byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16) | (byte(c.a) << 24);
}

void SpriteBatch::Clear() {
  _vertices.clear();
  _indices.clear();
  _draws.clear();
  _clipped = false;
  _clip = {};
}

void SpriteBatch::SetClip(const ClipRect* clip) {
  _clipped = clip != nullptr;
  // The rectangle is copied, so the caller's need not outlive the call.
  _clip = clip ? *clip : ClipRect{};
}

SpriteDraw& SpriteBatch::Current() {
  if (!_draws.empty()) {
    SpriteDraw& last = _draws.back();
    if (last.clipped == _clipped && (!_clipped || last.clip == _clip)) return last;
    if (last.indexCount == 0) {
      last.clipped = _clipped;
      last.clip = _clip;
      return last;
    }
  }
  SpriteDraw draw;
  // Draws cover adjoining ranges: after two quads, a new clip starts at index 12.
  draw.firstIndex = static_cast<uint32_t>(_indices.size());
  draw.clipped = _clipped;
  draw.clip = _clip;
  _draws.push_back(draw);
  return _draws.back();
}

uint32_t SpriteBatch::AddVertex(const SpriteVertex& vertex) {
  _vertices.push_back(vertex);
  return static_cast<uint32_t>(_vertices.size() - 1);
}

void SpriteBatch::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
  // Must come before the insert, since a new draw takes the current index count as its start.
  SpriteDraw& draw = Current();
  _indices.insert(_indices.end(), {a, b, c});
  draw.indexCount += 3;
}

void SpriteBatch::AddQuad(const SpriteVertex& v0, const SpriteVertex& v1, const SpriteVertex& v2,
                          const SpriteVertex& v3) {
  uint32_t a = AddVertex(v0), b = AddVertex(v1), c = AddVertex(v2), d = AddVertex(v3);
  AddTriangle(a, b, c);
  AddTriangle(a, c, d);
}

}  // namespace Engine
