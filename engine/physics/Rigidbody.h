#pragma once

#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ForceMode.h"

namespace Engine {

class PhysicsWorld;

// Puts its object under the physics world's control while enabled and active: each fixed step it
// integrates the velocity (semi-implicit Euler: forces and gravity change the velocity, then drag,
// then the velocity moves the object) and moves its colliders (those on its object and on children
// without a body of their own) out of what they hit. Drag is applied per step as mainstream engines
// do: v *= 1 / (1 + drag * dt). A kinematic body ignores gravity, forces and contacts and moves only
// by its transform or MovePosition, pushing dynamic bodies as if its mass were infinite. Rotation is
// integrated from the angular velocity alone; contacts do not make bodies spin.
class Rigidbody : public Behaviour {
 public:
  ~Rigidbody() override;

  // Kilograms, > 0 (default 1).
  float Mass() const { return _mass; }
  void SetMass(float mass);
  // Linear drag per second, >= 0 (default 0).
  float Drag() const { return _drag; }
  void SetDrag(float drag);
  // Angular drag per second, >= 0 (default 0.05), applied like the linear drag.
  float AngularDrag() const { return _angularDrag; }
  void SetAngularDrag(float drag);
  bool UseGravity() const { return _useGravity; }
  void SetUseGravity(bool useGravity) { _useGravity = useGravity; }
  bool IsKinematic() const { return _isKinematic; }
  void SetIsKinematic(bool isKinematic) { _isKinematic = isKinematic; }

  // World space, metres per second. The speed is Velocity().Magnitude().
  Vector3 Velocity() const { return _velocity; }
  void SetVelocity(Vector3 velocity);
  // World space, radians per second about the vector's direction.
  Vector3 AngularVelocity() const { return _angularVelocity; }
  void SetAngularVelocity(Vector3 angularVelocity);

  // See ForceMode. Ignored by a kinematic body; a non-finite vector is refused with an error.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  // Moves the body to the position at the next physics step (before it integrates). A kinematic
  // body pushes what is in the way; a dynamic body is placed there and keeps its velocity.
  void MovePosition(Vector3 position);

 protected:
  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class PhysicsWorld;

  bool Refuse(bool ok, const char* what) const;

  float _mass = 1.0f;
  float _drag = 0.0f;
  float _angularDrag = 0.05f;
  bool _useGravity = true;
  bool _isKinematic = false;
  Vector3 _velocity;
  Vector3 _angularVelocity;
  Vector3 _pendingAcceleration;  // Force / mass + Acceleration, consumed by the next step
  std::optional<Vector3> _moveTarget;
  PhysicsWorld* _world = nullptr;  // set while registered
  int _slot = -1;                  // index in the world's per-step arrays
};

}  // namespace Engine
