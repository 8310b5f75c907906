#pragma once

#include <iosfwd>
#include <string>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace Engine {

// Axis-aligned 2D rectangle from its minimum corner (x, y) and size. Max edges are exclusive.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float width_, float height_)
      : x(x_), y(y_), width(width_), height(height_) {}
  constexpr Rect(Vector2 position, Vector2 size)
      : x(position.x), y(position.y), width(size.x), height(size.y) {}

  static constexpr Rect Zero() { return {}; }
  static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }

  // Edges as stored: with a negative width XMax() < XMin().
  constexpr float XMin() const { return x; }
  constexpr float YMin() const { return y; }
  constexpr float XMax() const { return x + width; }
  constexpr float YMax() const { return y + height; }
  // Moving one edge keeps the opposite edge in place.
  constexpr void SetXMin(float v) {
    float oldMax = x + width;
    x = v;
    width = oldMax - x;
  }
  constexpr void SetYMin(float v) {
    float oldMax = y + height;
    y = v;
    height = oldMax - y;
  }
  constexpr void SetXMax(float v) { width = v - x; }
  constexpr void SetYMax(float v) { height = v - y; }

  constexpr Vector2 Position() const { return {x, y}; }
  constexpr void SetPosition(Vector2 p) {
    x = p.x;
    y = p.y;
  }
  constexpr Vector2 Size() const { return {width, height}; }
  constexpr void SetSize(Vector2 s) {
    width = s.x;
    height = s.y;
  }
  constexpr Vector2 Min() const { return {XMin(), YMin()}; }
  constexpr Vector2 Max() const { return {XMax(), YMax()}; }
  constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr void SetCenter(Vector2 c) {
    x = c.x - width * 0.5f;
    y = c.y - height * 0.5f;
  }

  // The same area with a non-negative size.
  constexpr Rect Normalized() const {
    return MinMaxRect(Mathf::Min(x, x + width), Mathf::Min(y, y + height), Mathf::Max(x, x + width),
                      Mathf::Max(y, y + height));
  }

  // Min edges inclusive, max edges exclusive; a rect with negative size contains nothing.
  constexpr bool Contains(Vector2 p) const {
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
  // allowInverse: treat a negative width or height as extending the other way.
  constexpr bool Contains(Vector2 p, bool allowInverse) const {
    if (!allowInverse) return Contains(p);
    return Normalized().Contains(p);
  }
  constexpr bool Overlaps(const Rect& o) const {
    return o.x + o.width > x && o.x < x + width && o.y + o.height > y && o.y < y + height;
  }
  constexpr bool Overlaps(const Rect& o, bool allowInverse) const {
    if (!allowInverse) return Overlaps(o);
    return Normalized().Overlaps(o.Normalized());
  }

  // Point inside the rect for normalized coordinates (0,0) = min corner, (1,1) = max corner.
  static constexpr Vector2 NormalizedToPoint(const Rect& r, Vector2 n) {
    return {Mathf::LerpUnclamped(r.x, r.x + r.width, n.x), Mathf::LerpUnclamped(r.y, r.y + r.height, n.y)};
  }
  static constexpr Vector2 PointToNormalized(const Rect& r, Vector2 p) {
    return {Mathf::InverseLerp(r.x, r.x + r.width, p.x), Mathf::InverseLerp(r.y, r.y + r.height, p.y)};
  }

  std::string ToString() const;
};

// Exact.
constexpr bool operator==(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
constexpr bool operator!=(const Rect& a, const Rect& b) {
  return !(a == b);
}

std::ostream& operator<<(std::ostream& os, const Rect& r);

}  // namespace Engine
