#include "engine/render/UiMesher.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine {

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
    if (stop) break;
  }
  return alpha;
}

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
  if (!(color.a > 0.0f)) return false;
  SpriteLibrary::Look look = SpriteLibrary::Find(image.Sprite());
  Rect rect = rt->Rect().Normalized();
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
    v.param2 = look.cornerRadius * std::min(rect.width, rect.height);
  } else if (look.shape == SpriteShape::Ring) {
    v.param0 = look.thickness;
  }
  const Matrix4x4& toWorld = rt->LocalToWorldMatrix();
  for (size_t i = 0; i + 2 < _points.size(); i += 3) {
    uint32_t first = 0;
    for (size_t k = 0; k < 3; ++k) {
      const ImageGeometry::Point& p = _points[i + k];
      v.position = toWorld.MultiplyPoint3x4(Vector3(p.position.x, p.position.y, 0.0f));
      v.uv = p.uv;
      uint32_t index = batch.AddVertex(v);
      if (k == 0) first = index;
    }
    batch.AddTriangle(first, first + 1, first + 2);
  }
  return true;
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
    v.param1 = OutlineWidth;
    auto corner = [&](float x, float y, float u, float t) {
      v.position = toWorld.MultiplyPoint3x4(Vector3(x, y, 0.0f));
      v.uv = Vector2(u, t);
      return v;
    };
    const Rect& b = q.box;
    batch.AddQuad(corner(b.XMin(), b.YMin(), q.u0, q.v1), corner(b.XMin(), b.YMax(), q.u0, q.v0),
                  corner(b.XMax(), b.YMax(), q.u1, q.v0), corner(b.XMax(), b.YMin(), q.u1, q.v1));
    added = true;
  }
  return added;
}

}  // namespace Engine
