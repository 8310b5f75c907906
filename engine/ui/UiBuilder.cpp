/*
 * Builds code-made UI in two steps: a rectangle is created under a parent, then an image or a text
 * is added to that rectangle's own object. The returned references let callers nest the calls and
 * override a default afterwards.
 */
#include "engine/ui/UiBuilder.h"

#include "engine/core/GameObject.h"

namespace Engine {

RectTransform& UiBuilder::Element(Scene& scene, const std::string& name, Transform* parent, Vector2 size,
                                  Vector2 position, Vector2 anchor) {
  GameObject& object = scene.CreateGameObjectWith<RectTransform>(name, parent);
  auto& rect = static_cast<RectTransform&>(object.transform());
  // Equal anchors pin the rectangle to one point of the parent, so the size delta is its actual
  // size. Anchor {1, 1} with position {-200, -110} puts the pivot 200 left of and 110 below the
  // parent's top right corner.
  rect.SetAnchorMin(anchor);
  rect.SetAnchorMax(anchor);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return rect;
}

RectTransform& UiBuilder::FullScreen(Scene& scene, const std::string& name, Transform* parent) {
  GameObject& object = scene.CreateGameObjectWith<RectTransform>(name, parent);
  auto& rect = static_cast<RectTransform&>(object.transform());
  rect.SetAnchorMin({0.0f, 0.0f});
  rect.SetAnchorMax({1.0f, 1.0f});
  // With the anchors on opposite corners the size delta is added to the parent's size, so zero
  // matches it exactly, also when the parent is resized.
  rect.SetSizeDelta({0.0f, 0.0f});
  return rect;
}

Image& UiBuilder::Picture(RectTransform& rect, Color color, std::string_view sprite) {
  auto& image = rect.gameObject().AddComponent<Image>();
  image.SetColor(color);
  image.SetSprite(std::string(sprite));
  // Callers that need a cover which blocks touches must switch this back on after the call.
  image.SetRaycastTarget(false);
  return image;
}

Text& UiBuilder::Label(RectTransform& rect, float size, Color color, TextAlignment alignment) {
  auto& text = rect.gameObject().AddComponent<Text>();
  text.SetFontSize(size);
  text.SetBold(true);
  text.SetAlignment(alignment);
  text.SetColor(color);
  text.SetWordWrap(false);
  text.SetRaycastTarget(false);
  return text;
}

}  // namespace Engine
