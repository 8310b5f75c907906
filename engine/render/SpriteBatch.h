#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/SpriteVertex.h"

namespace Engine {

// A scissor rectangle in framebuffer pixels, from the bottom left.
struct ClipRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  friend bool operator==(const ClipRect&, const ClipRect&) = default;
};

// One draw call's worth of a batch: a range of indices drawn with one clip. Every shape shares one
// shader and the font atlas stays bound, so only the clip splits a batch.
struct SpriteDraw {
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  bool clipped = false;
  ClipRect clip;
};

// Flat geometry gathered for one pass, split into draws where the clip changes. The
// buffers keep their capacity across Clear(), so a batch refilled every frame stops allocating.
class SpriteBatch {
 public:
  void Clear();
  // The clip of the geometry added next (null: none); a change starts a new draw.
  void SetClip(const ClipRect* clip);

  uint32_t AddVertex(const SpriteVertex& vertex);
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
  // Corners in order around the quad.
  void AddQuad(const SpriteVertex& v0, const SpriteVertex& v1, const SpriteVertex& v2,
               const SpriteVertex& v3);

  const std::vector<SpriteVertex>& Vertices() const { return _vertices; }
  const std::vector<uint32_t>& Indices() const { return _indices; }
  const std::vector<SpriteDraw>& Draws() const { return _draws; }
  bool Empty() const { return _indices.empty(); }

 private:
  SpriteDraw& Current();

  std::vector<SpriteVertex> _vertices;
  std::vector<uint32_t> _indices;
  std::vector<SpriteDraw> _draws;
  bool _clipped = false;
  ClipRect _clip;
};

}  // namespace Engine
