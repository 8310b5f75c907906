#pragma once

#include <string>
#include <string_view>

#include "engine/core/Scene.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine {

// The pieces every UI built in code is made of. Pictures and labels never take the pointer: they
// decorate, and touches reach the buttons and the play area under them.
class UiBuilder {
 public:
  UiBuilder() = delete;

  // A rectangle of `size` whose pivot sits `position` from its anchor, a point of the parent's
  // rectangle given as fractions of it.
  static RectTransform& Element(Scene& scene, const std::string& name, Transform* parent, Vector2 size,
                                Vector2 position = {0.0f, 0.0f}, Vector2 anchor = {0.5f, 0.5f});
  // A rectangle that fills its parent's.
  static RectTransform& FullScreen(Scene& scene, const std::string& name, Transform* parent);
  // An image on the rectangle's object that does not take the pointer.
  static Image& Picture(RectTransform& rect, Color color, std::string_view sprite = {});
  // Bold text on one line on the rectangle's object that does not take the pointer.
  static Text& Label(RectTransform& rect, float size, Color color,
                     TextAlignment alignment = TextAlignment::MiddleCenter);
};

}  // namespace Engine
