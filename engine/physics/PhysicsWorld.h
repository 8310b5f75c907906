#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BroadPhase.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ContactPoint.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/WorldShape.h"

namespace Engine {

class Behaviour;
class Context;
class Collider;
class Rigidbody;

// The physics of one context, created by Physics::Install. One step (Step):
//   1. bodies, in creation order: MovePosition targets, then v += (gravity + forces / mass) * dt,
//      v *= 1 / (1 + drag * dt), position += v * dt (semi-implicit Euler);
//   2. every enabled collider's world shape; candidate pairs where their boxes overlap (BroadPhase);
//   3. pairs in ascending (lower, higher) collider instance id, i.e. creation order: a solid pair
//      that overlaps pushes its dynamic bodies apart along the contact normal (split by inverse
//      mass; static and kinematic colliders do not move), removes their approaching normal velocity
//      (no bounce) and applies the friction coefficient; pairs are resolved once, in that order, each
//      seeing the pushes made before it;
//   4. the notifications, in the same pair order, each to the lower id's side first.
// Pairs: a solid pair needs a dynamic body on one side; a pair with a trigger needs a body (dynamic
// or kinematic) on one side, as in mainstream engines; colliders of one body never meet, nor colliders
// on layers set apart by IgnoreLayerCollision.
// Notifications: OnTriggerEnter when a trigger pair starts to overlap (touching counts), OnTriggerExit
// when it stops, OnCollisionEnter when a solid pair first touches (it stays touching while closer
// than ContactOffset). Each goes to the enabled behaviours of the collider's object, then of its
// attached body's object when that is another object; the trigger's side receives the other
// collider and the other side the trigger. A collider that is disabled, deactivated or destroyed
// drops its pairs silently: nothing further is sent for it in this step, no exit ever, and once back
// inside a trigger it enters again at the next step. Exceptions thrown by receivers are logged.
class PhysicsWorld {
 public:
  // A solid pair keeps touching while closer than this; it also pads the broad phase.
  static constexpr float ContactOffset = 0.01f;

  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Context& context() const { return _context; }
  Vector3 Gravity() const { return _gravity; }
  // A non-finite gravity is refused with an error.
  void SetGravity(Vector3 gravity);

  // Colliders on the two layers (0 to 31, either order) never meet: no contact, no trigger event.
  // Objects on a layer outside that range meet everything. A bad layer is refused with an error.
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;

  // One step of deltaTime seconds (the FixedStep hook passes the fixed delta). Refused with an
  // error when called from a notification of a running step; a non-positive step does nothing.
  void Step(float deltaTime);

  // The nearest collider the ray enters within maxDistance, on a layer of the mask (bit 1 << layer);
  // a collider the ray starts inside is not hit. Ties go to the older collider.
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, int layerMask,
                                    QueryTriggerInteraction triggers) const;

  size_t ColliderCount() const { return _colliders.size(); }
  size_t BodyCount() const { return _bodies.size(); }

 private:
  friend class Physics;
  friend class Collider;
  friend class Rigidbody;

  struct BodyState {
    Rigidbody* body;
    Vector3 position;
    Vector3 velocity;
    float inverseMass;  // 0 for a kinematic body
    bool pushed;
    int firstCollider;  // range in _bodyColliders
    int colliderCount;
  };
  struct ColliderState {
    Collider* collider;
    uint64_t id;
    WorldShape shape;
    Bounds bounds;
    int body;  // index in _bodyStates, -1 when static
    bool trigger;
  };
  struct PairFilter {
    int body;
    int layer;
    bool trigger;
    bool dynamic;
  };
  struct PairKey {
    uint64_t low, high;
    Collider* a;  // the collider with id `low`
    Collider* b;
  };
  struct PendingEvent {
    enum class Kind { TriggerExit, TriggerEnter, CollisionEnter };
    Kind kind;
    uint64_t low, high;
    Ref<Collider> a, b;
    ContactPoint contact;      // for a: normal from b toward a
    Vector3 relativeVelocity;  // a's velocity minus b's
  };

  explicit PhysicsWorld(Context& context);

  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void Register(Rigidbody& body);
  void Unregister(Rigidbody& body);
  Rigidbody* BodyOf(const Collider& collider);
  void ResolveAttachments() const;

  void Integrate(float dt);
  void Gather();
  void FindCandidates();
  void Solve();
  // Pushes the pair apart and removes their approach; returns how far b was moved.
  Vector3 Resolve(const ColliderState& a, const ColliderState& b, float separation, Vector3 normal);
  void MoveBody(int body, Vector3 delta);
  Vector3 ContactVelocity(int body) const;
  void WriteBack();
  void Dispatch();
  bool Live(const Ref<Collider>& collider) const;
  template <class F>
  void Deliver(const Ref<Collider>& receiver, const Ref<Collider>& other, const char* what, F&& call);

  Context& _context;
  bool LayersMeet(int a, int b) const;

  Vector3 _gravity{0.0f, -9.81f, 0.0f};
  uint32_t _layerMeets[32];           // bit b of entry a: layers a and b meet
  std::vector<Collider*> _colliders;  // registered, ascending instance id
  std::vector<Rigidbody*> _bodies;    // registered, ascending instance id
  mutable bool _attachmentsDirty = true;
  bool _stepping = false;

  // Per-step scratch, kept to reuse its memory.
  std::vector<BodyState> _bodyStates;
  std::vector<ColliderState> _colliderStates;
  std::vector<int> _bodyColliders;
  BroadPhase _broadPhase;
  std::vector<BroadPhase::Box> _boxes;   // by slot
  std::vector<PairFilter> _pairFilters;  // by slot
  std::vector<std::pair<int, int>> _candidates, _pairScratch;
  std::vector<int> _slotCounts;
  std::vector<PairKey> _nextTriggerPairs, _nextCollisionPairs;
  std::vector<PendingEvent> _events, _mergedEvents;
  std::vector<Ref<Behaviour>> _receivers;  // of the notification being delivered
  Collision _collision;                    // the one being delivered

  // Pairs touching after the last step, ascending (low, high).
  std::vector<PairKey> _triggerPairs, _collisionPairs;
};

}  // namespace Engine
