#pragma once

#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/ImageGeometry.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/TextMesher.h"
#include "engine/render/VectorSprite.h"

namespace Engine {

class GameObject;
class Graphic;
class Image;
class Text;

// Turns UI graphics into sprite geometry in world space (for a screen-space overlay canvas that is
// screen pixels): images as their procedural sprite shape with the fill applied, text as glyph quads
// from the font atlas. Colours carry the canvas groups' alpha; fully transparent graphics add nothing.
class UiMesher {
 public:
  // Extra distance-field weight of bold runs, and the width of the letters' outline (distance units:
  // the letter's edge is at 0.5, and the field spans FontAtlas::Padding pixels each side of it).
  static constexpr float BoldWeight = 0.07f;
  static constexpr float OutlineWidth = 0.07f;
  static constexpr float DefaultOutlineOpacity = 0.7f;

  // Adds the graphic if it is an Image or a Text; true when it added anything.
  bool Emit(const Graphic& graphic, SpriteBatch& batch, FontAtlas& font);
  bool EmitImage(const Image& image, SpriteBatch& batch);
  bool EmitText(const Text& text, SpriteBatch& batch, FontAtlas& font);
  // The sprite's layers fitted into the rectangle (its aspect kept, centred), each tinted by `tint`.
  bool EmitVector(const VectorSprite& sprite, const Rect& rect, const Color& tint, const Matrix4x4& toWorld,
                  SpriteBatch& batch);

  // Alpha of the canvas groups over the object (the rule of CanvasGroup::EffectiveAlpha), without
  // allocating.
  static float GroupAlpha(const GameObject& object);

 private:
  std::vector<ImageGeometry::Point> _points;
  TextMesher _text;
};

}  // namespace Engine
