#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "engine/physics/WorldShape.h"

namespace Engine {

class PhysicsWorld;
class Rigidbody;

// Base of the collider shapes. A collider takes part in physics while it is enabled and its object
// is active; it moves with the Rigidbody on its object or nearest ancestor (its attached body), and is
// static without one. A trigger reports overlaps (OnTriggerEnter/Exit) and pushes nothing; a solid
// collider resolves contacts with dynamic bodies and reports OnCollisionEnter. The object's tag and
// layer are the collider's: gameObject().Tag(), gameObject().Layer(), CompareTag().
class Collider : public Behaviour {
 public:
  ~Collider() override;

  // Local offset of the shape from the object's origin.
  Vector3 Center() const { return _center; }
  void SetCenter(Vector3 center);
  bool IsTrigger() const { return _isTrigger; }
  void SetIsTrigger(bool isTrigger) { _isTrigger = isTrigger; }
  // Coulomb coefficient (0: frictionless, the default); a contact uses the mean of its two colliders'.
  float Friction() const { return _friction; }
  void SetFriction(float friction);

  // The body this collider moves with, or null for a static collider.
  Rigidbody* AttachedRigidbody() const;

  // The shape in world space at the transform's current pose; read by the physics world each step.
  virtual WorldShape ComputeWorldShape() const = 0;

 protected:
  Collider() = default;
  void OnEnable() final;
  void OnDisable() final;
  // The shape's frame in world space: the centre, the object's rotated axes and its absolute scale.
  struct Pose {
    Vector3 center;
    Vector3 axes[3];
    Vector3 scale;
  };
  Pose WorldPose() const;
  // Refuses (with an error in the log) a negative or non-finite size; true when accepted.
  bool AcceptSize(float value, const char* what) const;

 private:
  friend class PhysicsWorld;

  Vector3 _center;
  bool _isTrigger = false;
  float _friction = 0.0f;
  PhysicsWorld* _world = nullptr;  // set while registered
  Rigidbody* _body = nullptr;      // the attached body, resolved by the world
  int _slot = -1;                  // index in the world's per-step arrays
};

}  // namespace Engine
