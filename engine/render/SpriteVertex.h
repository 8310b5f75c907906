#pragma once

#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

// How the sprite shader fills a piece of flat geometry. The shapes are drawn analytically in the
// fragment shader from the vertex's uv (0..1 over the shape's own rectangle), so edges stay smooth
// at any size and no sprite textures are needed.
enum class SpriteShape : uint8_t {
  Solid,        // the colour as is
  Text,         // a glyph: uv in the font atlas (signed distances); params: extra weight, outline width
  Ellipse,      // the ellipse filling the rectangle
  RoundedRect,  // params: width, height, corner radius (all in the geometry's local units)
  SoftDisc,     // a blurred disc (blob shadows)
  Splat,        // a round splash with a wavy edge (ground decals)
  Line,         // a strip whose edges (v = 0 and v = 1) fade out smoothly
  Triangle,     // an arrow head pointing to +v
  Ring,         // a circle outline; param 0 = thickness as a fraction of the radius
  Hand,         // a pointing hand with a dark outline (tutorial hints)
  Star,         // a five-pointed star filling the rectangle, point up; param 0 = inner radius fraction
};

// One vertex of the flat geometry (UI, text, particles, lines, shadows): 40 bytes.
struct SpriteVertex {
  Vector3 position;
  Vector2 uv;
  uint32_t color = 0xFFFFFFFFu;  // RGBA, one byte each, red in the lowest byte
  float shape = 0.0f;            // a SpriteShape
  float param0 = 0.0f;
  float param1 = 0.0f;
  float param2 = 0.0f;

  static uint32_t Pack(const Color& c);
};

}  // namespace Engine
