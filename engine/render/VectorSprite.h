#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace Engine {

// A picture authored as a few flat layers (boxes, polygons, ellipses, rings, stars), drawn back to
// front over a box `aspect` wide and 1 high, y up. The renderer fits the box into an image's rectangle
// keeping its aspect, and tints every layer by the image's colour, so flags and icons stay crisp at any
// size without textures.
class VectorSprite {
 public:
  enum class Kind : uint8_t { Box, Polygon, Ellipse, Ring, Star };

  struct Layer {
    Kind kind = Kind::Box;
    Color color = Color::White();
    // Box: the two corners (min, max). Ellipse, Ring, Star: the centre and the radii (x, y).
    // Polygon: the convex outline, counter-clockwise.
    std::vector<Vector2> points;
    // Box: corner radius; Ring: thickness as a fraction of the radius; Star: inner radius fraction.
    float param = 0.0f;
  };

  explicit VectorSprite(float aspect = 1.0f) : _aspect(aspect) {}

  float Aspect() const { return _aspect; }
  const std::vector<Layer>& Layers() const { return _layers; }

  VectorSprite& Box(float x0, float y0, float x1, float y1, Color color, float radius = 0.0f);
  VectorSprite& Polygon(std::vector<Vector2> points, Color color);
  // A bar of the given width along the segment from a to b (for diagonals and slanted strokes).
  VectorSprite& Bar(Vector2 a, Vector2 b, float width, Color color);
  VectorSprite& Ellipse(float cx, float cy, float rx, float ry, Color color);
  VectorSprite& Disc(float cx, float cy, float r, Color color) { return Ellipse(cx, cy, r, r, color); }
  VectorSprite& Ring(float cx, float cy, float r, float thickness, Color color);
  VectorSprite& Star(float cx, float cy, float r, Color color, float inner = 0.42f);
  // The half of a disc above (up) or below its centre, as a polygon.
  VectorSprite& HalfDisc(float cx, float cy, float r, bool up, Color color);

  // Empty when every layer lies inside the box, is opaque, has the points its kind needs, and
  // polygons are convex and counter-clockwise; otherwise what is wrong with the first bad layer.
  std::string Problem() const;

  bool operator==(const VectorSprite& other) const;

 private:
  float _aspect;
  std::vector<Layer> _layers;
};

// Colours by value, for comparing layers.
bool operator==(const VectorSprite::Layer& a, const VectorSprite::Layer& b);

}  // namespace Engine
