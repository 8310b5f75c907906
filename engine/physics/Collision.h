#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/ContactPoint.h"

namespace Engine {

class Collider;
class GameObject;
class Rigidbody;

// What OnCollisionEnter receives: the collider touched, its object and body, and the contacts. Valid
// during the call only (the objects it points at may be destroyed at the end of the frame).
struct Collision {
  Collider* collider = nullptr;      // the other collider
  GameObject* gameObject = nullptr;  // the other collider's object
  Rigidbody* rigidbody = nullptr;    // the other collider's body; null for a static collider
  Vector3 relativeVelocity;          // receiver's velocity minus the other's, before the contact is resolved
  std::vector<ContactPoint> contacts;

  size_t ContactCount() const { return contacts.size(); }
  const ContactPoint& GetContact(size_t index) const { return contacts[index]; }
};

}  // namespace Engine
