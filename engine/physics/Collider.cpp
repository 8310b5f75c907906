/*
 * Ties a collider's registration with the physics world to its enabled state, and gives the shapes
 * their shared world pose and size check. `_world` is set while registered and decides whether
 * there is anything to unregister and who answers for the attached body.
 */
#include "engine/physics/Collider.h"

#include <cmath>
#include <string>

#include "engine/core/Context.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

Collider::~Collider() {
  // Keeps the world from holding a pointer to a destroyed collider.
  if (_world) _world->Unregister(*this);
}

void Collider::SetCenter(Vector3 center) {
  if (!center.IsFinite()) {
    Debug::LogError("Collider center must be finite, on '" + name() + "'");
    return;
  }
  _center = center;
}

void Collider::SetFriction(float friction) {
  if (AcceptSize(friction, "friction")) _friction = friction;
}

Rigidbody* Collider::AttachedRigidbody() const {
  // The world's resolved body is used while registered; otherwise the search climbs from this
  // object, so the nearest body wins.
  if (_world) return _world->BodyOf(*this);
  for (const Transform* t = &transform(); t != nullptr; t = t->Parent()) {
    if (Rigidbody* body = t->gameObject().GetComponent<Rigidbody>()) return body;
  }
  return nullptr;
}

void Collider::OnEnable() {
  if (PhysicsWorld* world = Physics::WorldOf(gameObject().scene().context())) world->Register(*this);
}

void Collider::OnDisable() {
  if (_world) _world->Unregister(*this);
}

Collider::Pose Collider::WorldPose() const {
  const Transform& t = transform();
  const Quaternion rotation = t.Rotation();
  const Vector3 scale = t.LossyScale();
  Pose pose;
  // Position + rotated, scaled offset: the same point as TransformPoint without building the matrix.
  pose.center = t.Position() + rotation * Vector3::Scale(scale, _center);
  pose.axes[0] = rotation * Vector3::Right();
  pose.axes[1] = rotation * Vector3::Up();
  pose.axes[2] = rotation * Vector3::Forward();
  // Sizes use absolute scale while the centre keeps the sign: with x scale -2 and centre x 1, the
  // offset is -2 but lengths scale by 2.
  pose.scale = Vector3(std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z));
  return pose;
}

bool Collider::AcceptSize(float value, const char* what) const {
  // Zero is accepted; NaN and infinity are not.
  if (std::isfinite(value) && value >= 0.0f) return true;
  Debug::LogError(std::string("Collider ") + what + " must be finite and not negative, on '" + name() + "'");
  return false;
}

}  // namespace Engine
