#include "engine/render/ImageGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine {

namespace {

constexpr float kPi = 3.14159265358979f;

ImageGeometry::Point At(const Rect& r, Vector2 p) {
  return {p, {(p.x - r.x) / r.width, (p.y - r.y) / r.height}};
}

void AddQuad(const Rect& r, float x0, float y0, float x1, float y1, std::vector<ImageGeometry::Point>& out) {
  ImageGeometry::Point a = At(r, {x0, y0}), b = At(r, {x0, y1}), c = At(r, {x1, y1}), d = At(r, {x1, y0});
  out.insert(out.end(), {a, b, c, a, c, d});
}

// Turns v clockwise (y up) by the angle.
Vector2 Turn(Vector2 v, float angle, bool clockwise) {
  float s = std::sin(clockwise ? angle : -angle), c = std::cos(angle);
  return {v.x * c + v.y * s, -v.x * s + v.y * c};
}

// Where the ray from p (inside the rectangle or on its edge) along d leaves it.
Vector2 Exit(const Rect& r, Vector2 p, Vector2 d) {
  float t = 1e30f;
  if (d.x > 1e-7f) t = std::min(t, (r.XMax() - p.x) / d.x);
  if (d.x < -1e-7f) t = std::min(t, (r.XMin() - p.x) / d.x);
  if (d.y > 1e-7f) t = std::min(t, (r.YMax() - p.y) / d.y);
  if (d.y < -1e-7f) t = std::min(t, (r.YMin() - p.y) / d.y);
  if (t > 1e29f) t = 0.0f;
  return {p.x + d.x * t, p.y + d.y * t};
}

// The angle from `start` to `v` in the sweep's direction, in [0, 2π).
float SweepAngle(Vector2 start, Vector2 v, bool clockwise) {
  float cross = start.x * v.y - start.y * v.x;  // positive: v is counter-clockwise of start
  float dot = start.x * v.x + start.y * v.y;
  float a = std::atan2(clockwise ? -cross : cross, dot);
  if (a < 0.0f) a += 2.0f * kPi;
  return a;
}

void Radial(const Rect& r, Vector2 pivot, Vector2 start, float total, const ImageGeometry::Fill& fill,
            std::vector<ImageGeometry::Point>& out) {
  const float sweep = total * fill.amount;
  // The wedge's outline seen from the pivot: the start ray's exit, the corners inside the sweep in
  // order, the end ray's exit. The rectangle is convex and holds the pivot, so a fan covers it.
  struct Edge {
    float angle;
    Vector2 point;
  };
  std::array<Edge, 6> points;
  size_t n = 0;
  points[n++] = {0.0f, Exit(r, pivot, start)};
  std::array<Edge, 4> corners;
  size_t cornerCount = 0;
  const Vector2 cornerPoints[4] = {
      {r.XMin(), r.YMin()}, {r.XMin(), r.YMax()}, {r.XMax(), r.YMax()}, {r.XMax(), r.YMin()}};
  for (Vector2 c : cornerPoints) {
    Vector2 v{c.x - pivot.x, c.y - pivot.y};
    if (v.x * v.x + v.y * v.y < 1e-12f) continue;  // the pivot's own corner
    float a = SweepAngle(start, v, fill.clockwise);
    if (a > 1e-5f && a < sweep - 1e-5f) corners[cornerCount++] = {a, c};
  }
  // At most four corners: an insertion sort (std::sort here trips GCC 12's -Warray-bounds at -O3).
  for (size_t i = 1; i < cornerCount; ++i) {
    for (size_t j = i; j > 0 && corners[j].angle < corners[j - 1].angle; --j)
      std::swap(corners[j], corners[j - 1]);
  }
  for (size_t i = 0; i < cornerCount; ++i) points[n++] = corners[i];
  points[n++] = {sweep, Exit(r, pivot, Turn(start, sweep, fill.clockwise))};
  ImageGeometry::Point centre = At(r, pivot);
  for (size_t i = 0; i + 1 < n; ++i)
    out.insert(out.end(), {centre, At(r, points[i].point), At(r, points[i + 1].point)});
}

}  // namespace

ImageGeometry::Fill ImageGeometry::Fill::Of(const Image& image) {
  return {image.Type(), image.FillMethod(), image.FillOrigin(), image.FillClockwise(), image.FillAmount()};
}

void ImageGeometry::Build(const Rect& rect, const Fill& fill, std::vector<Point>& out) {
  out.clear();
  Rect r = rect.Normalized();
  if (!(r.width > 0.0f) || !(r.height > 0.0f)) return;
  if (fill.type != ImageType::Filled || fill.amount >= 1.0f) {
    AddQuad(r, r.XMin(), r.YMin(), r.XMax(), r.YMax(), out);
    return;
  }
  if (!(fill.amount > 0.0f)) return;
  const float a = fill.amount;
  const int origin = fill.origin;
  const Vector2 c = r.Center();
  switch (fill.method) {
    case FillMethod::Horizontal:
      if (origin == 1)
        AddQuad(r, r.XMax() - r.width * a, r.YMin(), r.XMax(), r.YMax(), out);
      else
        AddQuad(r, r.XMin(), r.YMin(), r.XMin() + r.width * a, r.YMax(), out);
      return;
    case FillMethod::Vertical:
      if (origin == 1)
        AddQuad(r, r.XMin(), r.YMax() - r.height * a, r.XMax(), r.YMax(), out);
      else
        AddQuad(r, r.XMin(), r.YMin(), r.XMax(), r.YMin() + r.height * a, out);
      return;
    case FillMethod::Radial90: {
      // Pivot corners bottom-left, top-left, top-right, bottom-right; the sweep starts along the edge
      // it turns away from.
      const Vector2 pivots[4] = {
          {r.XMin(), r.YMin()}, {r.XMin(), r.YMax()}, {r.XMax(), r.YMax()}, {r.XMax(), r.YMin()}};
      const Vector2 clockwiseStart[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
      const Vector2 counterStart[4] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
      int k = ((origin % 4) + 4) % 4;
      Radial(r, pivots[k], fill.clockwise ? clockwiseStart[k] : counterStart[k], kPi * 0.5f, fill, out);
      return;
    }
    case FillMethod::Radial180: {
      // Pivots at the middle of the bottom, left, top and right edges, sweeping the half inside.
      const Vector2 pivots[4] = {{c.x, r.YMin()}, {r.XMin(), c.y}, {c.x, r.YMax()}, {r.XMax(), c.y}};
      const Vector2 inward[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
      int k = ((origin % 4) + 4) % 4;
      // Clockwise sweeps start a quarter turn counter-clockwise of the inward direction.
      Vector2 start = Turn(inward[k], kPi * 0.5f, !fill.clockwise);
      Radial(r, pivots[k], start, kPi, fill, out);
      return;
    }
    case FillMethod::Radial360:
    default: {
      const Vector2 starts[4] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};
      int k = ((origin % 4) + 4) % 4;
      Radial(r, c, starts[k], 2.0f * kPi, fill, out);
      return;
    }
  }
}

}  // namespace Engine
