/*
 * Holds a body's settings and motion state, and joins or leaves the physics world as the behaviour
 * is enabled or disabled. Setters that take a number or vector check it first; a refused value is
 * logged and changes nothing. Forces either alter the velocity at once or add up in
 * _pendingAcceleration for the next step, while MovePosition only records a target.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <string>

#include "engine/core/Context.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

Rigidbody::~Rigidbody() {
  if (_world) _world->Unregister(*this);
}

// Returns true when the value is bad, so that callers can leave on the same line.
bool Rigidbody::Refuse(bool ok, const char* what) const {
  if (!ok) Debug::LogError(std::string("Rigidbody ") + what + " refused on '" + name() + "'");
  return !ok;
}

void Rigidbody::SetMass(float mass) {
  if (Refuse(std::isfinite(mass) && mass > 0.0f, "mass (must be finite and > 0)")) return;
  _mass = mass;
}

void Rigidbody::SetDrag(float drag) {
  if (Refuse(std::isfinite(drag) && drag >= 0.0f, "drag (must be finite and >= 0)")) return;
  _drag = drag;
}

void Rigidbody::SetAngularDrag(float drag) {
  if (Refuse(std::isfinite(drag) && drag >= 0.0f, "angular drag (must be finite and >= 0)")) return;
  _angularDrag = drag;
}

void Rigidbody::SetVelocity(Vector3 velocity) {
  if (Refuse(velocity.IsFinite(), "velocity (must be finite)")) return;
  _velocity = velocity;
}

void Rigidbody::SetAngularVelocity(Vector3 angularVelocity) {
  if (Refuse(angularVelocity.IsFinite(), "angular velocity (must be finite)")) return;
  _angularVelocity = angularVelocity;
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (Refuse(force.IsFinite(), "force (must be finite)") || _isKinematic) return;
  // Mass is applied here, so a later SetMass does not rescale what has already been added. With
  // mass 2, a Force of 10 adds 5 to the pending acceleration, while an Impulse of 10 adds 5 to the
  // velocity.
  switch (mode) {
    case ForceMode::Force:
      _pendingAcceleration += force / _mass;
      break;
    case ForceMode::Acceleration:
      _pendingAcceleration += force;
      break;
    case ForceMode::Impulse:
      _velocity += force / _mass;
      break;
    case ForceMode::VelocityChange:
      _velocity += force;
      break;
  }
}

void Rigidbody::MovePosition(Vector3 position) {
  if (Refuse(position.IsFinite(), "position (must be finite)")) return;
  // A second call before the step replaces the first target.
  _moveTarget = position;
}

void Rigidbody::OnEnable() {
  if (PhysicsWorld* world = Physics::WorldOf(gameObject().scene().context())) world->Register(*this);
}

void Rigidbody::OnDisable() {
  if (_world) _world->Unregister(*this);
}

}  // namespace Engine
