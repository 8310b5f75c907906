/*
 * Shared ground for the physics tests: a fixture that owns a headless engine with its physics
 * world, short helpers to build objects, and a recorder for notifications. A test usually makes a
 * collider with Shape, gives it a Body and a Log as needed, then calls Steps and reads what the
 * log gathered.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace PhysicsTest {

// In seconds: 50 steps make one second, which the step counts and expected speeds in the tests
// build on.
constexpr double kFixedStep = 0.02;

// Records the physics notifications its object receives.
class ContactLog : public Engine::Behaviour {
 public:
  std::vector<std::string> entered, exited;  // the other collider's object names
  std::vector<Engine::Collision> collisions;
  std::function<void(Engine::Collider&)> onTriggerEnter, onTriggerExit;
  std::function<void(const Engine::Collision&)> onCollisionEnter;

  // The name is stored before the hook runs, so a hook may destroy the other object or throw and
  // the entry still stands.
  void OnTriggerEnter(Engine::Collider& other) override {
    entered.push_back(other.gameObject().Name());
    if (onTriggerEnter) onTriggerEnter(other);
  }
  void OnTriggerExit(Engine::Collider& other) override {
    exited.push_back(other.gameObject().Name());
    if (onTriggerExit) onTriggerExit(other);
  }
  void OnCollisionEnter(const Engine::Collision& collision) override {
    collisions.push_back(collision);
    if (onCollisionEnter) onCollisionEnter(collision);
  }
};

// A headless engine with physics installed; each Steps(n) runs exactly n fixed steps.
class PhysicsFixture : public ::testing::Test {
 protected:
  PhysicsFixture() : world(Engine::Physics::Install(platform.context())) {}

  void Steps(int n) { platform.Step(n, kFixedStep); }

  // The position is set after parenting and is in world space, so a child given its parent's
  // position coincides with it.
  Engine::GameObject& Object(const std::string& name, Engine::Vector3 position = {},
                             Engine::Transform* parent = nullptr) {
    Engine::GameObject& go = platform.scene().CreateGameObject(name, parent);
    go.transform().SetPosition(position);
    return go;
  }
  template <class T>
  T& Shape(const std::string& name, Engine::Vector3 position, bool trigger = false) {
    T& collider = Object(name, position).AddComponent<T>();
    collider.SetIsTrigger(trigger);
    return collider;
  }
  static Engine::Rigidbody& Body(Engine::Component& on, bool gravity = true) {
    Engine::Rigidbody& body = on.gameObject().AddComponent<Engine::Rigidbody>();
    body.SetUseGravity(gravity);
    return body;
  }
  // Each call adds another log; two on one object both receive its notifications.
  static ContactLog& Log(Engine::Component& on) { return on.gameObject().AddComponent<ContactLog>(); }

  // Must stay declared before world: members are initialised in this order, and world is obtained
  // from the platform's context.
  Engine::HeadlessPlatform platform;
  Engine::PhysicsWorld& world;
};

}  // namespace PhysicsTest
