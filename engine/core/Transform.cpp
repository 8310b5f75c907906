/*
 * Stores a tree of local poses and derives world values from it on demand. World-space setters
 * convert their input into the parent's space and end in the local setters, which refuse
 * non-finite input and mark the subtree dirty. Reading the world matrix or rotation then
 * recomputes what is dirty, parents first. Parent links and child lists are changed together, and
 * a new parent ends with the scene refreshing the object's activity.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/log/Debug.h"

namespace Engine {

Transform::~Transform() = default;

// Returns true when the caller must stop, so each setter leaves its old value untouched.
bool Transform::Refuse(bool finite, const char* what) const {
  if (finite) return false;
  Debug::LogError(std::string("Transform of '") + name() + "': refused a non-finite " + what);
  return true;
}

void Transform::MarkWorldDirty() {
  // A dirty transform's subtree is dirty already: a child is only ever cleaned through its
  // parent, so repeated sets stop here.
  if (_worldDirty) return;
  _worldDirty = true;
  for (Transform* child : _children) child->MarkWorldDirty();
}

void Transform::SetLocalPosition(Vector3 position) {
  if (Refuse(position.IsFinite(), "local position")) return;
  _localPosition = position;
  MarkWorldDirty();
}

void Transform::SetLocalRotation(Quaternion rotation) {
  if (Refuse(rotation.IsFinite(), "local rotation")) return;
  // Normalized here so that the cached world rotation is built from unit quaternions.
  _localRotation = rotation.Normalized();
  MarkWorldDirty();
}

void Transform::SetLocalScale(Vector3 scale) {
  if (Refuse(scale.IsFinite(), "local scale")) return;
  _localScale = scale;
  MarkWorldDirty();
}

void Transform::SetLocalEulerAngles(Vector3 degrees) {
  if (Refuse(degrees.IsFinite(), "local rotation")) return;
  SetLocalRotation(Quaternion::Euler(degrees));
}

// The two halves are checked separately: a refused rotation still leaves the new position applied.
void Transform::SetLocalPositionAndRotation(Vector3 position, Quaternion rotation) {
  SetLocalPosition(position);
  SetLocalRotation(rotation);
}

const Matrix4x4& Transform::LocalToWorldMatrix() const {
  if (_worldDirty) {
    Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    if (_parent) {
      // The call on the parent must come first: it also refreshes the parent's _worldRotation,
      // which the next line reads.
      _localToWorld = _parent->LocalToWorldMatrix() * local;
      _worldRotation = _parent->_worldRotation * _localRotation;
    } else {
      _localToWorld = local;
      _worldRotation = _localRotation;
    }
    _worldDirty = false;
  }
  return _localToWorld;
}

Matrix4x4 Transform::WorldToLocalMatrix() const {
  return LocalToWorldMatrix().Inverse();
}

Vector3 Transform::Position() const {
  // A root's local position is its world position, so no matrix is built for it.
  return _parent ? LocalToWorldMatrix().GetPosition() : _localPosition;
}

void Transform::SetPosition(Vector3 position) {
  if (Refuse(position.IsFinite(), "position")) return;
  // With an unrotated, unscaled parent at (10,0,0), a world position of (12,0,0) is stored as
  // (2,0,0).
  SetLocalPosition(_parent ? _parent->InverseTransformPoint(position) : position);
}

Quaternion Transform::Rotation() const {
  // Called for its side effect: it brings _worldRotation up to date.
  LocalToWorldMatrix();
  return _worldRotation;
}

void Transform::SetRotation(Quaternion rotation) {
  if (Refuse(rotation.IsFinite(), "rotation")) return;
  // World rotation is parent * local, so the parent's inverse on the left leaves the local part.
  SetLocalRotation(_parent ? Quaternion::Inverse(_parent->Rotation()) * rotation : rotation);
}

void Transform::SetEulerAngles(Vector3 degrees) {
  if (Refuse(degrees.IsFinite(), "rotation")) return;
  SetRotation(Quaternion::Euler(degrees));
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

// Multiplies scales axis by axis up the chain on every call, without the cache: 3 under a parent
// of 2 gives 6.
Vector3 Transform::LossyScale() const {
  if (!_parent) return _localScale;
  return Vector3::Scale(_parent->LossyScale(), _localScale);
}

void Transform::SetForward(Vector3 direction) {
  // Compares the squared length, so directions shorter than about 1e-5 count as zero.
  if (direction.SqrMagnitude() < 1e-10f) return;
  SetRotation(Quaternion::LookRotation(direction));
}

Vector3 Transform::TransformPoint(Vector3 point) const {
  return LocalToWorldMatrix().MultiplyPoint3x4(point);
}

Vector3 Transform::InverseTransformPoint(Vector3 point) const {
  // Undo the chain step by step: numerically kinder than inverting the product.
  Vector3 local = _parent ? _parent->InverseTransformPoint(point) : point;
  // Translation, rotation and scale come off in the reverse of the order TRS applies them. For an
  // unrotated root at x = 1 with scale 2, world x = 5 becomes (5 - 1) / 2 = 2.
  local = Quaternion::Inverse(_localRotation) * (local - _localPosition);
  // An axis scaled to zero has no inverse; it yields 0 instead of an infinity or NaN.
  auto safeDivide = [](float v, float s) { return s == 0.0f ? 0.0f : v / s; };
  return Vector3(safeDivide(local.x, _localScale.x), safeDivide(local.y, _localScale.y),
                 safeDivide(local.z, _localScale.z));
}

Vector3 Transform::TransformDirection(Vector3 direction) const {
  return Rotation() * direction;
}

Vector3 Transform::InverseTransformDirection(Vector3 direction) const {
  return Quaternion::Inverse(Rotation()) * direction;
}

Vector3 Transform::TransformVector(Vector3 vector) const {
  return LocalToWorldMatrix().MultiplyVector(vector);
}

Vector3 Transform::InverseTransformVector(Vector3 vector) const {
  // Subtracting the mapped origin cancels every translation in the chain, leaving rotation and
  // scale.
  return InverseTransformPoint(vector) - InverseTransformPoint(Vector3::Zero());
}

void Transform::Translate(Vector3 translation, Space relativeTo) {
  // Only rotation is applied, so a move along the object's own axes keeps its length whatever the
  // scale.
  if (relativeTo == Space::Self) translation = TransformDirection(translation);
  SetPosition(Position() + translation);
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
  Quaternion delta = Quaternion::Euler(eulerDegrees);
  if (relativeTo == Space::Self) {
    // A delta on the right turns about the object's own axes; on the left, as below, about the
    // world's.
    SetLocalRotation(_localRotation * delta);
  } else {
    SetRotation(delta * Rotation());
  }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
  Quaternion delta = Quaternion::AngleAxis(degrees, axis);
  // Swings the offset from the pivot: 180 degrees about Y around the origin takes (1,0,0) to
  // (-1,0,0). The rotation below then turns the object by the same amount.
  SetPosition(point + delta * (Position() - point));
  SetRotation(delta * Rotation());
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
  Vector3 direction = worldTarget - Position();
  if (direction.SqrMagnitude() < 1e-10f) return;
  SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform& target, Vector3 worldUp) {
  LookAt(target.Position(), worldUp);
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->_parent) t = t->_parent;
  return *t;
}

void Transform::DetachFromParent() {
  if (!_parent) return;
  auto& siblings = _parent->_children;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  _parent = nullptr;
  // Clearing the flag gets MarkWorldDirty past its early return, so the children are visited too.
  _worldDirty = false;  // the subtree's world values were the old parent's
  MarkWorldDirty();
}

// A null parent makes this a root. A new parent gets it as its last child; passing the current
// parent returns early and keeps the sibling order.
void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == _parent) return;
  if (parent == this || (parent && parent->IsChildOf(*this))) {
    Debug::LogError("Transform of '" + name() + "': refused a parent inside its own hierarchy");
    return;
  }
  // The world pose has to be read before detaching, while the old parent chain still defines it.
  Vector3 position = Position();
  Quaternion rotation = Rotation();
  Vector3 scale = LossyScale();
  DetachFromParent();
  _parent = parent;
  if (parent) parent->_children.push_back(this);
  _worldDirty = false;
  MarkWorldDirty();
  if (worldPositionStays) {
    SetPosition(position);
    SetRotation(rotation);
    Vector3 parentScale = parent ? parent->LossyScale() : Vector3::One();
    // World scale 6 under a parent of 2 becomes local 3; where the parent's scale is 0, the world
    // value is stored undivided.
    auto safeDivide = [](float v, float s) { return s == 0.0f ? v : v / s; };
    SetLocalScale(Vector3(safeDivide(scale.x, parentScale.x), safeDivide(scale.y, parentScale.y),
                          safeDivide(scale.z, parentScale.z)));
  }
  // Runs last, so callbacks triggered by the activity change see the final links and pose.
  gameObject().scene().RefreshActivity(gameObject());
}

// Takes the first child matching each name and never backtracks: if two children are called "A"
// and only the second holds "B", "A/B" gives null. An empty path also gives null.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* child : current->_children) {
      if (child->name() == part) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return current == this ? nullptr : const_cast<Transform*>(current);
}

// A transform counts as a child of itself, since the walk starts at this.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t != nullptr; t = t->_parent) {
    if (t == &ancestor) return true;
  }
  return false;
}

// Roots have no sibling list here and report 0.
size_t Transform::GetSiblingIndex() const {
  if (!_parent) return 0;
  auto& siblings = _parent->_children;
  return static_cast<size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(size_t index) {
  if (!_parent) return;
  auto& siblings = _parent->_children;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  // The index counts positions after removal: in A, B, C, moving A to 1 gives B, A, C. Larger
  // values are clamped to the end.
  index = std::min(index, siblings.size());
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), this);
}

void Transform::SetAsLastSibling() {
  if (_parent) SetSiblingIndex(_parent->_children.size());
}

void Transform::DetachChildren() {
  // Works on a copy because SetParent erases each child from _children during the loop.
  std::vector<Transform*> children = _children;
  for (Transform* child : children) child->SetParent(nullptr, true);
}

}  // namespace Engine
