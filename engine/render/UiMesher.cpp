/*
 * Appends UI graphics to a sprite batch as triangles and quads. Emit picks the path by the
 * graphic's runtime type. An image becomes either the layers of a vector sprite or one procedural
 * shape cut to its fill, while a text becomes one quad per visible glyph. Both paths multiply in
 * the canvas groups' alpha before packing a colour, and carry local corners to world space through
 * the RectTransform's matrix. The point list and text mesher are members reused by successive
 * calls, so their contents belong to the latest graphic only.
 */
#include "engine/render/UiMesher.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine {

// Walks from the object itself up to the root, multiplying the alpha of each enabled group. A
// disabled group neither dims nor stops the walk. Groups of 0.5 on the object and 0.8 on its
// parent give 0.4, or 0.5 if the object's group ignores its parents.
float UiMesher::GroupAlpha(const GameObject& object) {
  float alpha = 1.0f;
  for (const Transform* t = &object.transform(); t != nullptr; t = t->Parent()) {
    bool stop = false;
    for (const auto& component : t->gameObject().Components()) {
      auto* group = dynamic_cast<const CanvasGroup*>(component.get());
      if (!group || !group->Enabled()) continue;
      alpha *= group->Alpha();
      stop = stop || group->IgnoreParentGroups();
    }
    // Tested after the inner loop, so the other groups on the same object still count.
    if (stop) break;
  }
  return alpha;
}

// The enabled check is made here only; EmitImage and EmitText don't repeat it for direct callers.
bool UiMesher::Emit(const Graphic& graphic, SpriteBatch& batch, FontAtlas& font) {
  if (!graphic.Enabled()) return false;
  if (auto* image = dynamic_cast<const Image*>(&graphic)) return EmitImage(*image, batch);
  if (auto* text = dynamic_cast<const Text*>(&graphic)) return EmitText(*text, batch, font);
  return false;
}

bool UiMesher::EmitImage(const Image& image, SpriteBatch& batch) {
  const RectTransform* rt = image.rectTransform();
  if (!rt) return false;
  Color color = image.Color();
  color.a *= GroupAlpha(image.gameObject());
  // Written as a negated comparison so that a NaN alpha is rejected too.
  if (!(color.a > 0.0f)) return false;
  SpriteLibrary::Look look = SpriteLibrary::Find(image.Sprite());
  Rect rect = rt->Rect().Normalized();
  if (look.vector) return EmitVector(*look.vector, rect, color, rt->LocalToWorldMatrix(), batch);
  // Shapes other than Solid and RoundedRect can't stretch when the aspect is preserved, so they
  // get the largest centred square: a 200 x 100 rectangle becomes 100 x 100. This must precede the
  // fill, which is cut from the final rectangle.
  if (look.square || (image.PreserveAspect() && look.shape != SpriteShape::Solid &&
                      look.shape != SpriteShape::RoundedRect)) {
    float side = std::min(rect.width, rect.height);
    rect = Rect(rect.Center().x - side * 0.5f, rect.Center().y - side * 0.5f, side, side);
  }
  ImageGeometry::Build(rect, ImageGeometry::Fill::Of(image), _points);
  if (_points.empty()) return false;

  SpriteVertex v;
  v.color = SpriteVertex::Pack(color);
  v.shape = static_cast<float>(look.shape);
  if (look.shape == SpriteShape::RoundedRect) {
    v.param0 = rect.width;
    v.param1 = rect.height;
    // The library's radius is a fraction of the shorter side: 0.25 on a 200 x 80 rectangle gives
    // 20, in the same units as the two sizes above.
    v.param2 = look.cornerRadius * std::min(rect.width, rect.height);
  } else if (look.shape == SpriteShape::Ring) {
    v.param0 = look.thickness;
  }
  const Matrix4x4& toWorld = rt->LocalToWorldMatrix();
  // The points are a plain triangle list, three per triangle with no shared vertices.
  for (size_t i = 0; i + 2 < _points.size(); i += 3) {
    uint32_t first = 0;
    for (size_t k = 0; k < 3; ++k) {
      const ImageGeometry::Point& p = _points[i + k];
      v.position = toWorld.MultiplyPoint3x4(Vector3(p.position.x, p.position.y, 0.0f));
      v.uv = p.uv;
      uint32_t index = batch.AddVertex(v);
      if (k == 0) first = index;
    }
    // Relies on the batch numbering successive vertices consecutively.
    batch.AddTriangle(first, first + 1, first + 2);
  }
  return true;
}

bool UiMesher::EmitVector(const VectorSprite& sprite, const Rect& rect, const Color& tint,
                          const Matrix4x4& toWorld, SpriteBatch& batch) {
  // The sprite's box fitted into the rectangle, centred.
  const float unit = std::min(rect.width / sprite.Aspect(), rect.height);
  if (!(unit > 0.0f)) return false;
  const Vector2 origin(rect.Center().x - sprite.Aspect() * unit * 0.5f, rect.Center().y - unit * 0.5f);
  auto at = [&](Vector2 p) {
    return toWorld.MultiplyPoint3x4(Vector3(origin.x + p.x * unit, origin.y + p.y * unit, 0.0f));
  };
  bool added = false;
  // Layers go in by list order, which puts later ones in front.
  for (const VectorSprite::Layer& layer : sprite.Layers()) {
    Color color(layer.color.r * tint.r, layer.color.g * tint.g, layer.color.b * tint.b,
                layer.color.a * tint.a);
    if (!(color.a > 0.0f) || layer.points.size() < 2) continue;
    SpriteVertex v;
    v.color = SpriteVertex::Pack(color);
    if (layer.kind == VectorSprite::Kind::Polygon) {
      if (layer.points.size() < 3) continue;
      v.shape = static_cast<float>(SpriteShape::Solid);
      v.position = at(layer.points[0]);
      const uint32_t first = batch.AddVertex(v);
      for (size_t k = 1; k < layer.points.size(); ++k) {
        v.position = at(layer.points[k]);
        batch.AddVertex(v);
      }
      // A fan around the first point, which covers the outline correctly only if it is convex.
      // Five points give (0,1,2), (0,2,3) and (0,3,4).
      for (uint32_t k = 1; k + 1 < layer.points.size(); ++k)
        batch.AddTriangle(first, first + k, first + k + 1);
      added = true;
      continue;
    }
    Vector2 lo, hi;
    if (layer.kind == VectorSprite::Kind::Box) {
      lo = layer.points[0];
      hi = layer.points[1];
      v.shape = static_cast<float>(SpriteShape::RoundedRect);
      v.param0 = (hi.x - lo.x) * unit;
      v.param1 = (hi.y - lo.y) * unit;
      // Size and radius are all scaled by the unit, keeping the corners in proportion to the box.
      v.param2 = layer.param * unit;
    } else {
      // The second point holds radii, not a position, so the quad spans centre minus radii to
      // centre plus radii.
      lo = layer.points[0] - layer.points[1];
      hi = layer.points[0] + layer.points[1];
      v.shape = static_cast<float>(layer.kind == VectorSprite::Kind::Ring   ? SpriteShape::Ring
                                   : layer.kind == VectorSprite::Kind::Star ? SpriteShape::Star
                                                                            : SpriteShape::Ellipse);
      // Remains a fraction, so unlike the box's radius it isn't scaled.
      v.param0 = layer.param;
    }
    // Returns a copy of the shared vertex, so the order in which the four arguments are evaluated
    // doesn't matter.
    auto corner = [&](float x, float y, float u, float t) {
      v.position = at(Vector2(x, y));
      v.uv = Vector2(u, t);
      return v;
    };
    batch.AddQuad(corner(lo.x, lo.y, 0.0f, 0.0f), corner(lo.x, hi.y, 0.0f, 1.0f),
                  corner(hi.x, hi.y, 1.0f, 1.0f), corner(hi.x, lo.y, 1.0f, 0.0f));
    added = true;
  }
  return added;
}

bool UiMesher::EmitText(const Text& text, SpriteBatch& batch, FontAtlas& font) {
  const RectTransform* rt = text.rectTransform();
  if (!rt) return false;
  const std::vector<TextRun>& runs = text.Runs();
  if (runs.empty()) return false;
  float alpha = GroupAlpha(text.gameObject());
  if (!(alpha > 0.0f)) return false;
  _text.Build(runs, rt->Rect(), text.Alignment(), text.WordWrap(), text.FontSize(), font);
  const Matrix4x4& toWorld = rt->LocalToWorldMatrix();
  bool added = false;
  for (const TextMesher::Quad& q : _text.Quads()) {
    Color color = q.color;
    color.a *= alpha;
    if (!(color.a > 0.0f)) continue;
    SpriteVertex v;
    v.color = SpriteVertex::Pack(color);
    v.shape = static_cast<float>(SpriteShape::Text);
    v.param0 = q.bold ? BoldWeight : 0.0f;
    // A text with its own outline uses that width at full opacity; otherwise the default width and
    // the weaker default opacity apply.
    v.param1 = text.Outline() > 0.0f ? text.Outline() : OutlineWidth;
    v.param2 = text.Outline() > 0.0f ? 1.0f : DefaultOutlineOpacity;
    auto corner = [&](float x, float y, float u, float t) {
      v.position = toWorld.MultiplyPoint3x4(Vector3(x, y, 0.0f));
      v.uv = Vector2(u, t);
      return v;
    };
    const Rect& b = q.box;
    // The v coordinates are swapped: the box's lower edge takes v1 and its upper edge v0.
    batch.AddQuad(corner(b.XMin(), b.YMin(), q.u0, q.v1), corner(b.XMin(), b.YMax(), q.u0, q.v0),
                  corner(b.XMax(), b.YMax(), q.u1, q.v0), corner(b.XMax(), b.YMin(), q.u1, q.v1));
    added = true;
  }
  return added;
}

}  // namespace Engine
