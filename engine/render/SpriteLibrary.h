#pragma once

#include <string_view>

#include "engine/render/SpriteVertex.h"
#include "engine/render/VectorSprite.h"

namespace Engine {

// Sprites are names (see Image); the renderer draws each as a procedural shape chosen by the words in
// its name (any case, first match):
//   "Flags/<code>"                          the country's flag (FlagLibrary), a vector sprite
//   an icon of IconLibrary                  that icon, a vector sprite
//   ""                                      plain rectangle
//   "hand"                                  pointing hand (tutorial hints)
//   "ring"                                  circle outline
//   "circle", "dot", "coin", "icon", "emoji" ellipse filling the rectangle
//   "arrow", "indicator"                    arrow head pointing up the rectangle
//   "shadow"                                soft disc
//   "square", "white", "fill"               plain rectangle
//   anything else (backgrounds, buttons, frames, flags)  rounded rectangle
class SpriteLibrary {
 public:
  struct Look {
    SpriteShape shape = SpriteShape::Solid;
    float cornerRadius = 0.0f;  // rounded rectangles: fraction of the shorter side
    float thickness = 0.0f;     // rings: fraction of the radius
    bool square = false;        // drawn in a centred square of the rectangle
    // Set for vector sprites: drawn layer by layer instead of as `shape`.
    const VectorSprite* vector = nullptr;
  };

  SpriteLibrary() = delete;

  static Look Find(std::string_view sprite);
};

}  // namespace Engine
