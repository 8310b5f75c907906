#pragma once

#include <nlohmann/json.hpp>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

// JSON forms of the math types, so records can hold them: {"x":1,"y":2}, {"r":..,"g":..,"b":..,"a":..}.
// A missing member keeps the component of the value read into: the type's default (Quaternion's w is 1)
// when a record is read, the current value under JsonUtility::FromJsonOverwrite.
namespace Engine {

inline void to_json(nlohmann::json& j, const Vector2& v) {
  j = {{"x", v.x}, {"y", v.y}};
}
inline void from_json(const nlohmann::json& j, Vector2& v) {
  v.x = j.value("x", v.x);
  v.y = j.value("y", v.y);
}

inline void to_json(nlohmann::json& j, const Vector3& v) {
  j = {{"x", v.x}, {"y", v.y}, {"z", v.z}};
}
inline void from_json(const nlohmann::json& j, Vector3& v) {
  v.x = j.value("x", v.x);
  v.y = j.value("y", v.y);
  v.z = j.value("z", v.z);
}

inline void to_json(nlohmann::json& j, const Color& c) {
  j = {{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}};
}
inline void from_json(const nlohmann::json& j, Color& c) {
  c.r = j.value("r", c.r);
  c.g = j.value("g", c.g);
  c.b = j.value("b", c.b);
  c.a = j.value("a", c.a);
}

inline void to_json(nlohmann::json& j, const Quaternion& q) {
  j = {{"x", q.x}, {"y", q.y}, {"z", q.z}, {"w", q.w}};
}
inline void from_json(const nlohmann::json& j, Quaternion& q) {
  q.x = j.value("x", q.x);
  q.y = j.value("y", q.y);
  q.z = j.value("z", q.z);
  q.w = j.value("w", q.w);
}

}  // namespace Engine
