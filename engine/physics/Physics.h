#pragma once

#include <optional>

#include "engine/math/Mathf.h"
#include "engine/math/Ray.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

namespace Engine {

class Context;
class PhysicsWorld;

// Static facade of the physics. Physics is installed per context by Install (the Runtime does it for
// every platform; a bare Context in a test calls it itself): the context then owns one PhysicsWorld,
// stepped at every fixed step right after FixedUpdate, until the context is destroyed.
class Physics {
 public:
  static constexpr int AllLayers = ~0;

  // Creates the context's world (or returns the one it has): it adopts the colliders and bodies
  // already active and adds the FixedStep hook that steps it by the fixed delta time.
  static PhysicsWorld& Install(Context& context);
  // The context's world, or null when physics is not installed there.
  static PhysicsWorld* WorldOf(const Context& context);
  // The world of the current context, or null.
  static PhysicsWorld* Current();

  // PhysicsWorld::Raycast on the current context's world; nothing without one.
  static std::optional<RaycastHit> Raycast(
      const Ray& ray, float maxDistance = Mathf::Infinity, int layerMask = AllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

 private:
  friend class PhysicsWorld;
  static void Forget(const PhysicsWorld& world);
};

}  // namespace Engine
