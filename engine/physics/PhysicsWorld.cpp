/*
 * Advances the physics world one fixed step at a time: bodies move, collider shapes are captured,
 * candidate pairs are found and resolved in turn, results go back to the transforms, and
 * behaviours are notified last. The stages share arrays indexed by slot, and a slot stored in a
 * body or collider holds only until the next step rebuilds them. Both registered lists stay sorted
 * by instance id, so slots, pairs and events share one order and can be compared by merging. Enter
 * and exit events come from comparing this step's touching pairs with those of the step before.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>
#include <string>

#include "engine/core/CallbackGuard.h"
#include "engine/core/Context.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Narrowphase.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

namespace {

// Membership in a list sorted by (low, high), asked in ascending order: a merge walk.
template <class Key>
class SortedCursor {
 public:
  // Keeps a reference, so the list must not change while the cursor is in use.
  explicit SortedCursor(const std::vector<Key>& sorted) : _sorted(sorted) {}
  // The position never moves back, so queries must not descend. With (1,4),(2,3) stored, asking
  // (1,5) skips (1,4) and answers false, then (2,3) answers true; asking (1,4) after that would
  // miss it.
  bool Contains(uint64_t low, uint64_t high) {
    while (_next < _sorted.size() &&
           (_sorted[_next].low < low || (_sorted[_next].low == low && _sorted[_next].high < high))) {
      ++_next;
    }
    return _next < _sorted.size() && _sorted[_next].low == low && _sorted[_next].high == high;
  }

 private:
  const std::vector<Key>& _sorted;
  size_t _next = 0;
};

// Finds the place by binary search, so the list must already be sorted. A collider that leaves and
// returns regains its old place, whatever the order of registration.
template <class T>
void InsertById(std::vector<T*>& sorted, T& item) {
  auto it = std::upper_bound(sorted.begin(), sorted.end(), item.InstanceId(),
                             [](uint64_t id, const T* x) { return id < x->InstanceId(); });
  sorted.insert(it, &item);
}

// Looks at the component and its own object only; being disabled does not count.
bool Gone(const Component& component) {
  return component.IsDestroyRequested() || component.gameObject().IsDestroyRequested();
}

// Clears the flag on every way out of Step, exceptions included; a flag left set would make the
// world refuse all later steps.
struct SteppingScope {
  explicit SteppingScope(bool& flag) : flag(flag) { flag = true; }
  ~SteppingScope() { flag = false; }
  bool& flag;
};

}  // namespace

PhysicsWorld::PhysicsWorld(Context& context) : _context(context) {
  // All bits set: every layer meets every other until IgnoreLayerCollision clears a pair.
  std::fill(std::begin(_layerMeets), std::end(_layerMeets), ~uint32_t{0});
  // Adopt what is already live in the scene, in creation order.
  for (Rigidbody* body : context.scene().FindObjectsOfType<Rigidbody>()) {
    if (body->IsActiveAndEnabled()) Register(*body);
  }
  for (Collider* collider : context.scene().FindObjectsOfType<Collider>()) {
    if (collider->IsActiveAndEnabled()) Register(*collider);
  }
}

// Components can outlive the world, so their back pointers are cleared here, and Forget takes the
// world out of the lookup table.
PhysicsWorld::~PhysicsWorld() {
  for (Collider* collider : _colliders) {
    collider->_world = nullptr;
    collider->_body = nullptr;
    collider->_slot = -1;
  }
  for (Rigidbody* body : _bodies) {
    body->_world = nullptr;
    body->_slot = -1;
  }
  Physics::Forget(*this);
}

// A NaN or infinite value would spread through Integrate into velocities and positions, so it is
// refused and the former gravity stays.
void PhysicsWorld::SetGravity(Vector3 gravity) {
  if (!gravity.IsFinite()) {
    Debug::LogError("Physics gravity must be finite");
    return;
  }
  _gravity = gravity;
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
    Debug::LogError("IgnoreLayerCollision: layers must be between 0 and 31");
    return;
  }
  // Both rows are written so that LayersMeet gives the same answer in either order: ignoring 3 and
  // 5 clears bit 5 of row 3 and bit 3 of row 5.
  const uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
  if (ignore) {
    _layerMeets[layerA] &= ~bitB;
    _layerMeets[layerB] &= ~bitA;
  } else {
    _layerMeets[layerA] |= bitB;
    _layerMeets[layerB] |= bitA;
  }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
  return !LayersMeet(layerA, layerB);
}

// Layers outside 0 to 31 meet everything, so GetIgnoreLayerCollision reports false for them; the
// check also keeps the index and the shift in range.
bool PhysicsWorld::LayersMeet(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return true;
  return (_layerMeets[a] >> b) & 1u;
}

// Registering twice has no effect, so the list holds no duplicates. The body is looked up later,
// since it may not be registered yet.
void PhysicsWorld::Register(Collider& collider) {
  if (collider._world == this) return;
  InsertById(_colliders, collider);
  collider._world = this;
  _attachmentsDirty = true;
}

void PhysicsWorld::Unregister(Collider& collider) {
  if (collider._world != this) return;
  std::erase(_colliders, &collider);
  // Remembered pairs hold raw pointers that Solve reads, so they must go with the collider. No
  // exit event follows, and a collider that returns while still overlapping enters afresh. Erasing
  // keeps the order the cursors rely on.
  auto involves = [&](const PairKey& k) { return k.a == &collider || k.b == &collider; };
  std::erase_if(_triggerPairs, involves);
  std::erase_if(_collisionPairs, involves);
  collider._world = nullptr;
  collider._body = nullptr;
  collider._slot = -1;
  _attachmentsDirty = true;
}

void PhysicsWorld::Register(Rigidbody& body) {
  if (body._world == this) return;
  InsertById(_bodies, body);
  body._world = this;
  _attachmentsDirty = true;
}

void PhysicsWorld::Unregister(Rigidbody& body) {
  if (body._world != this) return;
  std::erase(_bodies, &body);
  body._world = nullptr;
  body._slot = -1;
  // Colliders may still point at this body until ResolveAttachments runs, so _body must not be
  // read before that.
  _attachmentsDirty = true;
}

Rigidbody* PhysicsWorld::BodyOf(const Collider& collider) {
  // Receivers can add or remove bodies during Dispatch, so attachments are brought up to date
  // before each answer.
  ResolveAttachments();
  return collider._body;
}

// A collider moves with the nearest registered body on its object or above. Resolved lazily after
// colliders or bodies come and go (so a body that left is never read through a collider); re-parenting
// a collider under another body takes effect at the next of those changes.
void PhysicsWorld::ResolveAttachments() const {
  if (!_attachmentsDirty) return;
  _attachmentsDirty = false;
  for (Collider* collider : _colliders) {
    collider->_body = nullptr;
    for (const Transform* t = &collider->transform(); t != nullptr; t = t->Parent()) {
      Rigidbody* body = t->gameObject().GetComponent<Rigidbody>();
      // A body that is not registered here is passed over, and the walk goes on to the parents.
      if (body != nullptr && body->_world == this) {
        collider->_body = body;
        break;
      }
    }
  }
}

void PhysicsWorld::Step(float deltaTime) {
  // A nested step would rebuild the arrays the running one is using. The flag stays set through
  // Dispatch, so a receiver that calls Step is refused too.
  if (_stepping) {
    Debug::LogError("PhysicsWorld::Step refused: a physics step is already running");
    return;
  }
  if (!std::isfinite(deltaTime) || deltaTime <= 0.0f) return;
  SteppingScope scope(_stepping);
  ResolveAttachments();
  // Integrate must come before Gather, which computes shapes from the transforms it has just
  // moved.
  Integrate(deltaTime);
  Gather();
  FindCandidates();
  Solve();
  WriteBack();
  Dispatch();
}

void PhysicsWorld::Integrate(float dt) {
  _bodyStates.clear();
  for (Rigidbody* body : _bodies) {
    // A body on its way out keeps slot -1, so Gather treats its colliders as static.
    body->_slot = -1;
    if (Gone(*body)) continue;
    body->_slot = static_cast<int>(_bodyStates.size());
    Transform& transform = body->transform();
    // The inverse mass starts at zero and stays so for a kinematic body, which makes it immovable
    // to the solver.
    BodyState state{body, transform.Position(), body->_velocity, 0.0f, false, 0, 0};
    bool moved = false;
    // The target is used once and sets the position directly, without changing the velocity; a
    // dynamic body then adds its own motion to it.
    if (body->_moveTarget) {
      state.position = *body->_moveTarget;
      body->_moveTarget.reset();
      moved = true;
    }
    if (!body->_isKinematic) {
      state.inverseMass = 1.0f / body->_mass;
      Vector3 acceleration = body->_pendingAcceleration;
      if (body->_useGravity) acceleration += _gravity;
      // Velocity is updated first and the new value moves the body: from rest with acceleration
      // -10 and dt 0.02, v becomes -0.2 and the body moves -0.004.
      Vector3 v = state.velocity + acceleration * dt;
      // Dividing by 1 + drag * dt slows the body without ever reversing it, however large a
      // positive drag is: drag 1 at dt 0.02 keeps about 98% of the speed.
      v *= 1.0f / (1.0f + body->_drag * dt);
      state.velocity = v;
      body->_velocity = v;
      if (v.x != 0.0f || v.y != 0.0f || v.z != 0.0f) {
        state.position += v * dt;
        moved = true;
      }
      Vector3 w = body->_angularVelocity * (1.0f / (1.0f + body->_angularDrag * dt));
      body->_angularVelocity = w;
      float rate = w.Magnitude();
      // The test avoids dividing by zero when forming the axis. The rate is in radians per second,
      // hence the conversion, and normalizing stops rounding errors from building up over many
      // steps.
      if (rate > 0.0f) {
        Quaternion turn = Quaternion::AngleAxis(rate * dt * Mathf::Rad2Deg, w / rate);
        transform.SetRotation(Quaternion::Normalize(turn * transform.Rotation()));
      }
    }
    // Cleared for kinematic bodies as well, so that acceleration gathered meanwhile is not
    // released when they become dynamic.
    body->_pendingAcceleration = Vector3::Zero();
    if (moved) transform.SetPosition(state.position);
    _bodyStates.push_back(state);
  }
}

void PhysicsWorld::Gather() {
  _colliderStates.clear();
  for (Collider* collider : _colliders) {
    collider->_slot = -1;
    if (Gone(*collider)) continue;
    collider->_slot = static_cast<int>(_colliderStates.size());
    ColliderState state{collider, collider->InstanceId(), collider->ComputeWorldShape(), {},
                        -1,       collider->_isTrigger};
    state.bounds = state.shape.Aabb();
    // The margin lets pairs with a small gap through the broad phase, because Solve keeps a
    // touching pair alive up to ContactOffset apart.
    state.bounds.Expand(2.0f * ContactOffset);
    if (collider->_body != nullptr) state.body = collider->_body->_slot;
    _colliderStates.push_back(std::move(state));
  }
  // Each body's colliders, for moving them together when the body is pushed.
  for (BodyState& body : _bodyStates) body.colliderCount = 0;
  for (const ColliderState& c : _colliderStates) {
    if (c.body >= 0) ++_bodyStates[c.body].colliderCount;
  }
  // Lays the groups out back to back: counts 2, 0, 1 give starts 0, 2, 2 and three entries. The
  // count is then zeroed to serve as a write cursor and ends at its former value.
  int offset = 0;
  for (BodyState& body : _bodyStates) {
    body.firstCollider = offset;
    offset += body.colliderCount;
    body.colliderCount = 0;
  }
  _bodyColliders.assign(offset, -1);
  for (size_t i = 0; i < _colliderStates.size(); ++i) {
    int body = _colliderStates[i].body;
    if (body < 0) continue;
    BodyState& state = _bodyStates[body];
    _bodyColliders[state.firstCollider + state.colliderCount++] = static_cast<int>(i);
  }
}

void PhysicsWorld::FindCandidates() {
  const size_t n = _colliderStates.size();
  _boxes.clear();
  _pairFilters.clear();
  for (const ColliderState& c : _colliderStates) {
    const bool dynamic = c.body >= 0 && _bodyStates[c.body].inverseMass > 0.0f;
    _boxes.push_back({c.bounds.Min(), c.bounds.Max()});
    _pairFilters.push_back({c.body, c.collider->gameObject().Layer(), c.trigger, dynamic});
  }
  _broadPhase.FindPairs(_boxes, _pairScratch);
  size_t kept = 0;
  for (const auto& [i, j] : _pairScratch) {
    const PairFilter& a = _pairFilters[i];
    const PairFilter& b = _pairFilters[j];
    // Dropped here: two colliders without a body, two on the same body, and solid pairs where
    // neither side can be pushed. A trigger pair needs only one body, even a kinematic one.
    if (a.body < 0 && b.body < 0) continue;
    if (a.body >= 0 && a.body == b.body) continue;
    if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic) continue;
    if (!LayersMeet(a.layer, b.layer)) continue;
    // Slots follow the ascending id order, so the lower slot is the lower id.
    _pairScratch[kept++] = {i, j};
  }
  _pairScratch.resize(kept);
  // Into (low, high) order: two stable counting sorts over the slots, by high then by low.
  _candidates.resize(_pairScratch.size());
  // Counts are stored one place up, so the running sum turns each entry into its slot's first
  // output position. Pairs (1,2),(0,3),(0,1) become (0,1),(1,2),(0,3) by high, then
  // (0,1),(0,3),(1,2) by low; the second pass must be stable to keep the highs in order.
  auto countingSort = [this, n](const std::vector<std::pair<int, int>>& from,
                                std::vector<std::pair<int, int>>& to, bool byLow) {
    _slotCounts.assign(n + 1, 0);
    for (const auto& p : from) ++_slotCounts[(byLow ? p.first : p.second) + 1];
    for (size_t i = 1; i <= n; ++i) _slotCounts[i] += _slotCounts[i - 1];
    for (const auto& p : from) to[_slotCounts[byLow ? p.first : p.second]++] = p;
  };
  countingSort(_pairScratch, _candidates, false);
  countingSort(_candidates, _pairScratch, true);
  // The second pass wrote into the scratch list, so the swap puts the sorted pairs where Solve
  // reads them.
  std::swap(_candidates, _pairScratch);
}

// Only dynamic bodies contribute a velocity; static and kinematic ones count as at rest.
Vector3 PhysicsWorld::ContactVelocity(int body) const {
  if (body < 0 || _bodyStates[body].inverseMass <= 0.0f) return Vector3::Zero();
  return _bodyStates[body].velocity;
}

// Pairs are resolved one after another, and each sees the shapes and velocities left by those
// before it. The outcome therefore depends on the order, which the sorted candidates keep fixed.
void PhysicsWorld::Solve() {
  using PairCursor = SortedCursor<PairKey>;
  _nextTriggerPairs.clear();
  _nextCollisionPairs.clear();
  _events.clear();
  PairCursor previousTriggers(_triggerPairs), previousCollisions(_collisionPairs);
  for (const auto& [ia, ib] : _candidates) {
    const ColliderState& a = _colliderStates[ia];
    const ColliderState& b = _colliderStates[ib];
    const Narrowphase::Result contact = Narrowphase::Contact(a.shape, b.shape);
    const PairKey key{a.id, b.id, a.collider, b.collider};
    if (a.trigger || b.trigger) {
      // Triggers report overlap and are never pushed apart; a separation of exactly zero counts as
      // touching.
      if (contact.separation > 0.0f) continue;
      _nextTriggerPairs.push_back(key);
      if (!previousTriggers.Contains(a.id, b.id)) {
        _events.push_back({PendingEvent::Kind::TriggerEnter, a.id, b.id, a.collider, b.collider, {}, {}});
      }
      continue;
    }
    const bool wasTouching = previousCollisions.Contains(a.id, b.id);
    // Taken before Resolve changes the velocities, so receivers get the speed of the impact.
    const Vector3 relativeVelocity = ContactVelocity(a.body) - ContactVelocity(b.body);
    // The point is on b's surface; it moves with b, so that it lies where the two meet once resolved.
    Vector3 point = contact.point;
    if (contact.separation < 0.0f) point += Resolve(a, b, contact.separation, contact.normal);
    // A new contact needs a separation of zero or less, but an old one lasts while the gap is
    // under ContactOffset. Without that slack, a resting body that rounding lifts slightly would
    // enter again and again.
    if (contact.separation <= 0.0f || (wasTouching && contact.separation < ContactOffset)) {
      _nextCollisionPairs.push_back(key);
      if (!wasTouching) {
        ContactPoint cp{point, contact.normal, contact.separation, a.collider, b.collider};
        _events.push_back(
            {PendingEvent::Kind::CollisionEnter, a.id, b.id, a.collider, b.collider, cp, relativeVelocity});
      }
    }
  }
  // Trigger pairs that stopped overlapping; a pair with a collider on its way out drops silently. Both
  // lists are in (low, high) order, so merging them puts every notification in pair order.
  const size_t entered = _events.size();
  PairCursor stillTouching(_nextTriggerPairs);
  for (const PairKey& key : _triggerPairs) {
    if (stillTouching.Contains(key.low, key.high)) continue;
    if (Gone(*key.a) || Gone(*key.b)) continue;
    _events.push_back({PendingEvent::Kind::TriggerExit, key.low, key.high, key.a, key.b, {}, {}});
  }
  // The cursors refer to these lists, so the swap has to wait until the last query is done.
  std::swap(_triggerPairs, _nextTriggerPairs);
  std::swap(_collisionPairs, _nextCollisionPairs);
  // With only enters or only exits, the events are already in order.
  if (entered == 0 || entered == _events.size()) return;
  auto before = [](const PendingEvent& x, const PendingEvent& y) {
    return x.low < y.low || (x.low == y.low && x.high < y.high);
  };
  _mergedEvents.clear();
  // On equal keys the first range goes first, so a pair that turns from trigger into collision
  // reports its enter before its exit.
  std::merge(std::make_move_iterator(_events.begin()), std::make_move_iterator(_events.begin() + entered),
             std::make_move_iterator(_events.begin() + entered), std::make_move_iterator(_events.end()),
             std::back_inserter(_mergedEvents), before);
  std::swap(_events, _mergedEvents);
}

// Moves the body's state and all its shapes together, so later pairs in this step see the push;
// the transform waits for WriteBack.
void PhysicsWorld::MoveBody(int body, Vector3 delta) {
  BodyState& state = _bodyStates[body];
  state.position += delta;
  state.pushed = true;
  for (int i = 0; i < state.colliderCount; ++i) {
    _colliderStates[_bodyColliders[state.firstCollider + i]].shape.Translate(delta);
  }
}

// Splits the overlap by inverse mass and returns how far b moved. With masses 1 and 3 and a depth
// of 0.4, a moves 0.3 and b moves 0.1.
Vector3 PhysicsWorld::Resolve(const ColliderState& a, const ColliderState& b, float separation,
                              Vector3 normal) {
  const float wa = a.body >= 0 ? _bodyStates[a.body].inverseMass : 0.0f;
  const float wb = b.body >= 0 ? _bodyStates[b.body].inverseMass : 0.0f;
  const float w = wa + wb;
  if (w <= 0.0f) return Vector3::Zero();
  const float depth = -separation;
  Vector3 pushB;
  if (wa > 0.0f) MoveBody(a.body, normal * (depth * wa / w));
  if (wb > 0.0f) {
    pushB = normal * (-depth * wb / w);
    MoveBody(b.body, pushB);
  }

  const Vector3 relative = ContactVelocity(a.body) - ContactVelocity(b.body);
  const float approach = Vector3::Dot(relative, normal);
  // The bodies are already parting or sliding along the surface, so the position correction is
  // enough.
  if (approach >= 0.0f) return pushB;
  // Just enough impulse to cancel the approach, with no bounce: approaching at 2 with w = 1 gives
  // j = 2.
  const float j = -approach / w;
  Vector3 impulse = normal * j;
  const float friction = 0.5f * (a.collider->_friction + b.collider->_friction);
  if (friction > 0.0f) {
    Vector3 tangent = relative - normal * approach;
    float speed = tangent.Magnitude();
    // The first limit stops the sliding without reversing it, the second ties friction to the
    // normal impulse. Sliding at 3 with w = 1, friction 0.5 and j = 2 gives min(3, 1) = 1, leaving
    // a speed of 2.
    if (speed > 0.0f) impulse -= tangent * (std::min(speed / w, friction * j) / speed);
  }
  if (wa > 0.0f) _bodyStates[a.body].velocity += impulse * wa;
  if (wb > 0.0f) _bodyStates[b.body].velocity -= impulse * wb;
  return pushB;
}

void PhysicsWorld::WriteBack() {
  for (BodyState& state : _bodyStates) {
    if (state.inverseMass > 0.0f) state.body->_velocity = state.velocity;
    // Integrate has already written its own movement, so only bodies the solver pushed need their
    // position set again.
    if (state.pushed) state.body->transform().SetPosition(state.position);
  }
}

// Events wait in a queue while receivers run, so either collider may have been destroyed, disabled
// or unregistered since its event was made.
bool PhysicsWorld::Live(const Ref<Collider>& collider) const {
  Collider* c = collider.Get();
  return c != nullptr && c->_world == this && !Gone(*c) && c->IsActiveAndEnabled();
}

// Notifies the behaviours on the receiver's own object, then those on its body's object when that
// is a different one.
template <class F>
void PhysicsWorld::Deliver(const Ref<Collider>& receiver, const Ref<Collider>& other, const char* what,
                           F&& call) {
  if (!Live(receiver) || !Live(other)) return;
  GameObject* targets[2] = {&receiver->gameObject(), nullptr};
  if (Rigidbody* body = BodyOf(*receiver); body != nullptr && &body->gameObject() != targets[0]) {
    targets[1] = &body->gameObject();
  }
  for (GameObject* target : targets) {
    if (target == nullptr) continue;
    // The receivers as they are now: behaviours added by a receiver hear of the next contact.
    _receivers.clear();
    for (const auto& component : target->Components()) {
      if (component->IsDestroyRequested()) continue;
      if (Behaviour* b = component->AsBehaviour()) _receivers.emplace_back(b);
    }
    for (const Ref<Behaviour>& ref : _receivers) {
      // An earlier receiver may have removed either collider; returning ends the delivery for the
      // body's object as well.
      if (!Live(receiver) || !Live(other)) return;
      Behaviour* behaviour = ref.Get();
      if (behaviour == nullptr || behaviour->IsDestroyRequested() || !behaviour->IsActiveAndEnabled())
        continue;
      CallbackGuard::Run(*behaviour, what, [&] { call(*behaviour); });
    }
  }
}

void PhysicsWorld::Dispatch() {
  // Receivers may disable, destroy or create colliders; the list is this step's own copy.
  std::vector<PendingEvent> events = std::move(_events);
  // A moved-from vector has unspecified contents, so it is emptied explicitly.
  _events.clear();
  for (const PendingEvent& e : events) {
    switch (e.kind) {
      case PendingEvent::Kind::TriggerEnter:
        Deliver(e.a, e.b, "OnTriggerEnter", [&](Behaviour& r) { r.OnTriggerEnter(*e.b); });
        Deliver(e.b, e.a, "OnTriggerEnter", [&](Behaviour& r) { r.OnTriggerEnter(*e.a); });
        break;
      case PendingEvent::Kind::TriggerExit:
        Deliver(e.a, e.b, "OnTriggerExit", [&](Behaviour& r) { r.OnTriggerExit(*e.b); });
        Deliver(e.b, e.a, "OnTriggerExit", [&](Behaviour& r) { r.OnTriggerExit(*e.a); });
        break;
      case PendingEvent::Kind::CollisionEnter: {
        // One Collision for every receiver: it is valid during the call only, so its contact list is
        // refilled rather than allocated per event.
        auto collisionFor = [&](const Ref<Collider>& self, const Ref<Collider>& other,
                                float sign) -> const Collision& {
          Collision& c = _collision;
          c.collider = other.Get();
          c.gameObject = &other->gameObject();
          c.rigidbody = BodyOf(*other);
          // The stored velocity and normal are from a's side; a sign of -1 turns both round for b.
          c.relativeVelocity = e.relativeVelocity * sign;
          c.contacts.clear();
          c.contacts.push_back(
              {e.contact.point, e.contact.normal * sign, e.contact.separation, self.Get(), other.Get()});
          return c;
        };
        // collisionFor dereferences both colliders before Deliver makes its own check, so they
        // must be live here.
        if (Live(e.a) && Live(e.b)) {
          const Collision& forA = collisionFor(e.a, e.b, 1.0f);
          Deliver(e.a, e.b, "OnCollisionEnter", [&](Behaviour& r) { r.OnCollisionEnter(forA); });
        }
        if (Live(e.a) && Live(e.b)) {
          // Overwrites the object forA refers to, so it must come after a's receivers have all
          // run.
          const Collision& forB = collisionFor(e.b, e.a, -1.0f);
          Deliver(e.b, e.a, "OnCollisionEnter", [&](Behaviour& r) { r.OnCollisionEnter(forB); });
        }
        break;
      }
    }
  }
  if (_events.empty()) _events = std::move(events);  // keep the memory for the next step
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, int layerMask,
                                                QueryTriggerInteraction triggers) const {
  // Written as a negation so that NaN is refused too; an infinite distance is allowed.
  if (!(maxDistance >= 0.0f) || ray.Direction().SqrMagnitude() == 0.0f) return std::nullopt;
  ResolveAttachments();
  std::optional<RaycastHit> best;
  for (Collider* collider : _colliders) {
    if (Gone(*collider)) continue;
    if (collider->_isTrigger && triggers == QueryTriggerInteraction::Ignore) continue;
    const int layer = collider->gameObject().Layer();
    // Unlike LayersMeet, a layer outside 0 to 31 is never hit, whatever the mask.
    if (layer < 0 || layer > 31 || ((static_cast<uint32_t>(layerMask) >> layer) & 1u) == 0) continue;
    const float limit = best ? best->distance : maxDistance;
    // The shape is computed afresh, so the ray meets colliders where their transforms are now, not
    // where the last step gathered them.
    auto entry = collider->ComputeWorldShape().Raycast(ray, limit);
    // Each hit shortens the limit for the next collider, and on equal distances the lower instance
    // id wins.
    if (!entry || (best && entry->distance >= best->distance)) continue;
    best =
        RaycastHit{ray.GetPoint(entry->distance), entry->normal, entry->distance, collider, collider->_body};
  }
  return best;
}

}  // namespace Engine
