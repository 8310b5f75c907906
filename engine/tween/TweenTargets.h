#pragma once

#include <concepts>
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

// What the Tweens shortcuts need from a target: the property's getter and setter (and, optionally,
// LifeToken() so that the tween dies with the object). Any type with those members works.
namespace Engine::TweenTargets {

template <class T>
concept HasLifeToken = requires(const T& t) {
  { t.LifeToken() } -> std::convertible_to<std::weak_ptr<const void>>;
};
// A liveness handle (Ref<T>): targets given through one mean the object it points to.
template <class T>
concept Handle = requires(const T& h) {
  { h.Get() } -> std::convertible_to<const void*>;
};
template <class T>
concept HasPosition = requires(T& t, Vector3 v) {
  { t.Position() } -> std::convertible_to<Vector3>;
  t.SetPosition(v);
};
template <class T>
concept HasLocalPosition = requires(T& t, Vector3 v) {
  { t.LocalPosition() } -> std::convertible_to<Vector3>;
  t.SetLocalPosition(v);
};
template <class T>
concept HasLocalScale = requires(T& t, Vector3 v) {
  { t.LocalScale() } -> std::convertible_to<Vector3>;
  t.SetLocalScale(v);
};
template <class T>
concept HasRotation = requires(T& t, Quaternion q) {
  { t.Rotation() } -> std::convertible_to<Quaternion>;
  t.SetRotation(q);
};
template <class T>
concept HasLocalRotation = requires(T& t, Quaternion q) {
  { t.LocalRotation() } -> std::convertible_to<Quaternion>;
  t.SetLocalRotation(q);
};
template <class T>
concept HasLocalEulerAngles = requires(T& t, Vector3 v) {
  { t.LocalEulerAngles() } -> std::convertible_to<Vector3>;
  t.SetLocalEulerAngles(v);
};
template <class T>
concept HasColor = requires(T& t, Color c) {
  { t.Color() } -> std::convertible_to<Color>;
  t.SetColor(c);
};
template <class T>
concept HasAlpha = requires(T& t, float a) {
  { t.Alpha() } -> std::convertible_to<float>;
  t.SetAlpha(a);
};
template <class T>
concept HasAnchoredPosition = requires(T& t, Vector2 v) {
  { t.AnchoredPosition() } -> std::convertible_to<Vector2>;
  t.SetAnchoredPosition(v);
};
template <class T>
concept HasFillAmount = requires(T& t, float f) {
  { t.FillAmount() } -> std::convertible_to<float>;
  t.SetFillAmount(f);
};

}  // namespace Engine::TweenTargets
