/*
 * Builds a picture as an ordered list of layers and checks it on request. The builder methods
 * append without validating and return the sprite, so calls can be chained; Bar and HalfDisc
 * reduce their shapes to polygons. Problem then tests the stored layers against the sprite's box
 * and stops at the first fault.
 */
#include "engine/render/VectorSprite.h"

#include <cmath>

namespace Engine {

namespace {

// Absorbs rounding in points computed on an edge. A HalfDisc resting on y = 0 can end a hair below
// zero, because the sine of a rounded pi isn't exactly 0.
constexpr float kSlack = 1e-4f;

bool Inside(Vector2 p, float aspect) {
  return p.x >= -kSlack && p.x <= aspect + kSlack && p.y >= -kSlack && p.y <= 1.0f + kSlack;
}

// Positive when o, a, b turn left, with y up: (0,0), (1,0), (1,1) gives 1. Zero means they lie on
// one line.
float Cross(Vector2 o, Vector2 a, Vector2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

}  // namespace

VectorSprite& VectorSprite::Box(float x0, float y0, float x1, float y1, Color color, float radius) {
  _layers.push_back({Kind::Box, color, {Vector2(x0, y0), Vector2(x1, y1)}, radius});
  return *this;
}

VectorSprite& VectorSprite::Polygon(std::vector<Vector2> points, Color color) {
  _layers.push_back({Kind::Polygon, color, std::move(points), 0.0f});
  return *this;
}

VectorSprite& VectorSprite::Bar(Vector2 a, Vector2 b, float width, Color color) {
  Vector2 along = b - a;
  const float length = std::sqrt(along.x * along.x + along.y * along.y);
  // Coinciding ends have no direction to divide by, so no layer is added.
  if (length <= 0.0f) return *this;
  // Half the width, perpendicular to the segment and to its left. From (0,0) to (2,0) with width
  // 0.2 it is (0, 0.1), and the corners below run counter-clockwise from (0,-0.1).
  const Vector2 side(-along.y / length * width * 0.5f, along.x / length * width * 0.5f);
  return Polygon({a - side, b - side, b + side, a + side}, color);
}

VectorSprite& VectorSprite::Ellipse(float cx, float cy, float rx, float ry, Color color) {
  _layers.push_back({Kind::Ellipse, color, {Vector2(cx, cy), Vector2(rx, ry)}, 0.0f});
  return *this;
}

VectorSprite& VectorSprite::Ring(float cx, float cy, float r, float thickness, Color color) {
  _layers.push_back({Kind::Ring, color, {Vector2(cx, cy), Vector2(r, r)}, thickness});
  return *this;
}

VectorSprite& VectorSprite::Star(float cx, float cy, float r, Color color, float inner) {
  _layers.push_back({Kind::Star, color, {Vector2(cx, cy), Vector2(r, r)}, inner});
  return *this;
}

// Seventeen points along the arc, from angle 0 for the upper half or pi for the lower. The angle
// grows, so both halves are counter-clockwise, and the polygon's closing edge forms the flat side.
VectorSprite& VectorSprite::HalfDisc(float cx, float cy, float r, bool up, Color color) {
  constexpr int kSteps = 16;
  std::vector<Vector2> points;
  for (int i = 0; i <= kSteps; ++i) {
    const float angle = 3.14159265f * static_cast<float>(i) / kSteps + (up ? 0.0f : 3.14159265f);
    points.emplace_back(cx + r * std::cos(angle), cy + r * std::sin(angle));
  }
  return Polygon(std::move(points), color);
}

std::string VectorSprite::Problem() const {
  if (!(_aspect > 0.0f)) return "the aspect must be positive";
  if (_layers.empty()) return "no layers";
  for (size_t i = 0; i < _layers.size(); ++i) {
    const Layer& layer = _layers[i];
    const std::string at = "layer " + std::to_string(i) + ": ";
    if (!(layer.color.a >= 1.0f)) return at + "not opaque";
    switch (layer.kind) {
      case Kind::Box:
        if (layer.points.size() != 2) return at + "a box needs two corners";
        if (!(layer.points[0].x < layer.points[1].x && layer.points[0].y < layer.points[1].y))
          return at + "a box's corners must be min then max";
        break;
      case Kind::Polygon:
        if (layer.points.size() < 3) return at + "a polygon needs three points";
        for (size_t k = 0; k < layer.points.size(); ++k) {
          const size_t n = layer.points.size();
          // Checks the turn at every corner, wrapping past the last point. Points in a straight
          // line pass; a right turn beyond the slack fails.
          if (Cross(layer.points[k], layer.points[(k + 1) % n], layer.points[(k + 2) % n]) < -kSlack)
            return at + "a polygon must be convex and counter-clockwise";
        }
        break;
      case Kind::Ellipse:
      case Kind::Ring:
      case Kind::Star: {
        if (layer.points.size() != 2) return at + "needs a centre and radii";
        const Vector2 c = layer.points[0], r = layer.points[1];
        if (!(r.x > 0.0f && r.y > 0.0f)) return at + "radii must be positive";
        // Testing the two extreme corners is enough for the whole shape: centre (0.5, 0.5) with
        // radii 0.5 just fits an aspect of 1.
        if (!Inside(c - r, _aspect) || !Inside(c + r, _aspect)) return at + "outside the box";
        if (layer.kind != Kind::Ellipse && !(layer.param > 0.0f && layer.param < 1.0f))
          return at + "thickness or inner radius must lie between 0 and 1";
        // Goes to the next layer, skipping the loop below, which would treat the radii as a
        // position.
        continue;
      }
    }
    for (Vector2 p : layer.points)
      if (!Inside(p, _aspect)) return at + "outside the box";
  }
  return {};
}

// Compares floats exactly, without the slack used by Problem.
bool operator==(const VectorSprite::Layer& a, const VectorSprite::Layer& b) {
  return a.kind == b.kind && a.color == b.color && a.points == b.points && a.param == b.param;
}

bool VectorSprite::operator==(const VectorSprite& other) const {
  return _aspect == other._aspect && _layers == other._layers;
}

}  // namespace Engine
