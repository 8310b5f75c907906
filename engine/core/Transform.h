#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Engine {

enum class Space { World, Self };

// Position, rotation and scale of a game object, relative to its parent. World values are derived
// through the parent chain and cached until something above changes. Non-finite values are refused
// with an error so that no NaN ever enters the hierarchy.
class Transform : public Component {
 public:
  Transform() = default;
  ~Transform() override;

  Vector3 LocalPosition() const { return _localPosition; }
  void SetLocalPosition(Vector3 position);
  Quaternion LocalRotation() const { return _localRotation; }
  void SetLocalRotation(Quaternion rotation);
  Vector3 LocalScale() const { return _localScale; }
  void SetLocalScale(Vector3 scale);
  Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 degrees);
  void SetLocalPositionAndRotation(Vector3 position, Quaternion rotation);

  Vector3 Position() const;
  void SetPosition(Vector3 position);
  Quaternion Rotation() const;
  void SetRotation(Quaternion rotation);
  Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(Vector3 degrees);
  void SetPositionAndRotation(Vector3 position, Quaternion rotation);
  // World scale, exact for uniform scales and unrotated chains.
  Vector3 LossyScale() const;

  Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
  Vector3 Right() const { return Rotation() * Vector3::Right(); }
  Vector3 Up() const { return Rotation() * Vector3::Up(); }
  // Turns the object so its forward axis points along the direction (a zero direction is ignored).
  void SetForward(Vector3 direction);

  const Matrix4x4& LocalToWorldMatrix() const;
  Matrix4x4 WorldToLocalMatrix() const;

  Vector3 TransformPoint(Vector3 point) const;
  Vector3 InverseTransformPoint(Vector3 point) const;
  // Rotation only.
  Vector3 TransformDirection(Vector3 direction) const;
  Vector3 InverseTransformDirection(Vector3 direction) const;
  // Rotation and scale, no translation.
  Vector3 TransformVector(Vector3 vector) const;
  Vector3 InverseTransformVector(Vector3 vector) const;

  void Translate(Vector3 translation, Space relativeTo = Space::Self);
  void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
  void RotateAround(Vector3 point, Vector3 axis, float degrees);
  // Points the forward axis at the target; the up hint keeps the roll (a target at the object's
  // own position leaves the rotation as it is).
  void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::Up());
  void LookAt(const Transform& target, Vector3 worldUp = Vector3::Up());

  Transform* Parent() const { return _parent; }
  // Re-parents; with worldPositionStays the world pose is kept, else the local values are. A
  // parent inside this transform's own subtree is refused. Activity changes run their callbacks.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform& Root();
  size_t ChildCount() const { return _children.size(); }
  Transform* GetChild(size_t index) const { return index < _children.size() ? _children[index] : nullptr; }
  const std::vector<Transform*>& Children() const { return _children; }
  // A direct child by name, or a path of names separated by '/'.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;
  size_t GetSiblingIndex() const;
  void SetSiblingIndex(size_t index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // Unparents every child; they keep their world pose.
  void DetachChildren();

 private:
  friend class GameObject;
  friend class Scene;

  void MarkWorldDirty();
  bool Refuse(bool finite, const char* what) const;
  void DetachFromParent();

  Vector3 _localPosition = Vector3::Zero();
  Quaternion _localRotation = Quaternion::Identity();
  Vector3 _localScale = Vector3::One();
  Transform* _parent = nullptr;
  std::vector<Transform*> _children;
  // World matrix and rotation, cleaned together (a child is cleaned only through its parent).
  mutable Matrix4x4 _localToWorld = Matrix4x4::Identity();
  mutable Quaternion _worldRotation = Quaternion::Identity();
  mutable bool _worldDirty = true;
};

}  // namespace Engine
