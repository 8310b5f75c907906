#pragma once

#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Image.h"

namespace Engine {

// The part of an image's rectangle that it shows, as triangles in the rectangle's own space. Simple
// (and, with procedural sprites, Sliced and Tiled) images cover the whole rectangle; Filled ones cover
// FillAmount() of it: a strip growing from the origin edge (Horizontal, Vertical), or the wedge swept
// from the origin by that fraction of the method's angle (Radial90 around a corner, Radial180 around an
// edge's midpoint, Radial360 around the centre), clockwise or not. Every point's uv is its place in the
// whole rectangle (0..1), so the sprite's shape stays where it is while the fill uncovers it.
class ImageGeometry {
 public:
  struct Point {
    Vector2 position;
    Vector2 uv;
  };

  struct Fill {
    ImageType type = ImageType::Simple;
    FillMethod method = FillMethod::Radial360;
    int origin = 0;
    bool clockwise = true;
    float amount = 1.0f;

    static Fill Of(const Image& image);
  };

  ImageGeometry() = delete;

  // Replaces `triangles` (three points each). Nothing for an empty rectangle or a zero fill.
  static void Build(const Rect& rect, const Fill& fill, std::vector<Point>& triangles);
};

}  // namespace Engine
