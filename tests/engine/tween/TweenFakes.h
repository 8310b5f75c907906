/*
 * Gives tween tests plain in-memory objects to animate instead of a real scene. The accessors pair
 * a getter with a setter over a public field, so a test can set a start value directly and read
 * the result back. A base struct holds the shared pointer behind the life token, which lets a test
 * end an object's life while its memory stays readable.
 */
#pragma once

#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine::TweenTestSupport {

// A scene object's liveness as the engine gives it: Destroy() expires every token.
struct FakeLife {
  // Holds the strong reference that tokens observe. Copying a fake shares it, so destroying one
  // copy would leave the other's tokens alive.
  std::shared_ptr<int> life = std::make_shared<int>(0);
  std::weak_ptr<const void> LifeToken() const { return life; }
  void Destroy() { life.reset(); }
};

struct FakeTransform : FakeLife {
  Vector3 position;
  Vector3 localPosition;
  Vector3 localScale{1.0f, 1.0f, 1.0f};
  Quaternion rotation;
  Quaternion localRotation;
  // Counts setter calls. Direct assignments to the fields do not raise it, so a test can arrange
  // values without disturbing the count.
  int writes = 0;

  Vector3 Position() const { return position; }
  void SetPosition(Vector3 v) {
    position = v;
    ++writes;
  }
  Vector3 LocalPosition() const { return localPosition; }
  void SetLocalPosition(Vector3 v) {
    localPosition = v;
    ++writes;
  }
  Vector3 LocalScale() const { return localScale; }
  void SetLocalScale(Vector3 v) {
    localScale = v;
    ++writes;
  }
  Quaternion Rotation() const { return rotation; }
  void SetRotation(Quaternion q) {
    rotation = q;
    ++writes;
  }
  Quaternion LocalRotation() const { return localRotation; }
  void SetLocalRotation(Quaternion q) {
    localRotation = q;
    ++writes;
  }
};

// A UI element: anchored position, colour and fill.
struct FakeImage : FakeLife {
  Vector2 anchoredPosition;
  // Qualified because the Color() method below hides the type's name inside this struct.
  Engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};
  float fillAmount = 0.0f;

  Vector2 AnchoredPosition() const { return anchoredPosition; }
  void SetAnchoredPosition(Vector2 v) { anchoredPosition = v; }
  Engine::Color Color() const { return color; }
  void SetColor(Engine::Color c) { color = c; }
  float FillAmount() const { return fillAmount; }
  void SetFillAmount(float f) { fillAmount = f; }
};

struct FakeCanvasGroup : FakeLife {
  float alpha = 1.0f;
  float Alpha() const { return alpha; }
  void SetAlpha(float a) { alpha = a; }
};

// No LifeToken: tweens on it are killed only by hand.
struct PlainBox {
  Vector3 localScale{1.0f, 1.0f, 1.0f};
  Vector3 LocalScale() const { return localScale; }
  void SetLocalScale(Vector3 v) { localScale = v; }
};

}  // namespace Engine::TweenTestSupport
