/*
 * Owns the game objects and drives the life of their behaviours from Awake to OnDestroy. Activity
 * changes first flip flags over a subtree and then run callbacks, which queue each behaviour's
 * Start; only started behaviours are reached by the per-frame loops. Those loops walk _behaviours
 * with a parallel array of flag bytes, _updating, and both must keep the same indexes. Destroy
 * only marks and queues; ProcessDestroys later runs the final callbacks, gathers dead pointers in
 * _finished and frees the memory at its end, so pointers held during teardown stay readable until
 * then.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <exception>

#include "engine/core/CallbackGuard.h"
#include "engine/core/Context.h"
#include "engine/log/Debug.h"

namespace Engine {

namespace {

// Pre-order walk of a subtree.
template <class F>
void ForEachInSubtree(GameObject& root, F&& visit) {
  // A parent is visited before its children, and FlipActivity depends on that order.
  visit(root);
  // Children may be re-parented by callbacks elsewhere; walk a copy.
  std::vector<Transform*> children = root.transform().Children();
  for (Transform* child : children) ForEachInSubtree(child->gameObject(), visit);
}

}  // namespace

Scene::Scene(Context& context) : _context(context) {}

Scene::~Scene() {
  DestroyEverything();
}

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
  return Create(std::move(name), parent, std::make_unique<Transform>());
}

GameObject& Scene::Create(std::string name, Transform* parent, std::unique_ptr<Transform> transform) {
  std::unique_ptr<GameObject> owned(new GameObject(*this, std::move(name), std::move(transform)));
  GameObject& go = *owned;
  // The scene owns the object from here; the raw pointers kept elsewhere stay valid because the
  // vector moves only the unique_ptrs, not the objects.
  _objects.push_back(std::move(owned));
  if (_constructionDepth > 0) {
    go._constructing = true;
    _constructed.push_back(&go);
  }
  // The parent is linked before RefreshActivity, since the new object's activity depends on the
  // parent's flag.
  if (parent) {
    go._transform->_parent = parent;
    parent->_children.push_back(go._transform);
  }
  go._activeInHierarchy = false;
  RefreshActivity(go);
  return go;
}

Scene::ConstructionScope::ConstructionScope(Scene& scene) : _scene(scene) {
  ++_scene._constructionDepth;
}

// Scopes nest: with two open the depth goes 2, 1, 0, and only the outermost one activates what was
// built.
Scene::ConstructionScope::~ConstructionScope() {
  if (--_scene._constructionDepth == 0) _scene.EndConstruction();
}

void Scene::EndConstruction() {
  // The list is taken out first, so an Awake that opens a scope of its own starts with an empty
  // one.
  std::vector<GameObject*> built = std::move(_constructed);
  _constructed.clear();
  for (GameObject* go : built) go->_constructing = false;
  // Every object built in the scope is active before the first Awake runs, as when a whole scene
  // loads: an Awake may look up objects built after its own.
  std::vector<GameObject*> activated;
  for (GameObject* go : built) {
    // Only the tops of the built subtrees are flipped, as FlipActivity reaches the rest. If A, its
    // child B and C under an older object were built, A and C are tops and B follows from A.
    Transform* parent = go->transform().Parent();
    bool top =
        parent == nullptr || std::find(built.begin(), built.end(), &parent->gameObject()) == built.end();
    if (top && ShouldBeActive(*go) && !go->_activeInHierarchy) FlipActivity(*go, activated);
  }
  Activate(activated);
}

// Looking one level up is enough, because the parent's _activeInHierarchy already sums up its own
// ancestors.
bool Scene::ShouldBeActive(const GameObject& go) const {
  if (!go._activeSelf || go._constructing) return false;
  Transform* parent = go._transform->Parent();
  return parent == nullptr || parent->gameObject()._activeInHierarchy;
}

void Scene::FlipActivity(GameObject& root, std::vector<GameObject*>& changed) {
  ForEachInSubtree(root, [&](GameObject& go) {
    // The parent's flag has already been updated by the pre-order walk. Switching off a root
    // therefore makes a child with _activeSelf true inactive too, while a child that was already
    // inactive stays out of the changed list.
    bool active = ShouldBeActive(go);
    if (active != go._activeInHierarchy) {
      go._activeInHierarchy = active;
      changed.push_back(&go);
    }
  });
}

void Scene::RefreshActivity(GameObject& root) {
  bool wanted = ShouldBeActive(root);
  // Nothing runs when the effective state stays the same, such as switching on an object under an
  // inactive parent; the stored _activeSelf takes effect once the parent becomes active.
  if (wanted == root._activeInHierarchy) return;
  // Flip the flags of the whole subtree first, so callbacks see a consistent hierarchy, then
  // notify in pre-order.
  std::vector<GameObject*> changed;
  FlipActivity(root, changed);
  if (wanted) {
    Activate(changed);
  } else {
    Deactivate(changed);
  }
}

void Scene::Activate(std::vector<GameObject*>& objects) {
  for (GameObject* go : objects) {
    if (_finished.count(go)) continue;
    // Size re-read each time: Awake may add components, which are handled by Attach itself.
    for (size_t i = 0; i < go->_components.size(); ++i) {
      // A callback may have deactivated this object, in which case its remaining components must
      // not be enabled.
      if (!go->_activeInHierarchy) break;
      if (auto* behaviour = dynamic_cast<Behaviour*>(go->_components[i].get())) EnableBehaviour(*behaviour);
    }
  }
}

void Scene::Deactivate(std::vector<GameObject*>& objects) {
  for (GameObject* go : objects) {
    for (size_t i = 0; i < go->_components.size(); ++i) {
      if (auto* behaviour = dynamic_cast<Behaviour*>(go->_components[i].get())) {
        DisableBehaviour(*behaviour);
        // Routines stop even for a behaviour that was already disabled, where DisableBehaviour
        // returns without doing anything.
        StopRoutines(*behaviour);
      }
    }
  }
}

void Scene::EnableBehaviour(Behaviour& behaviour) {
  GameObject& go = behaviour.gameObject();
  if (!go._activeInHierarchy || _finished.count(&behaviour)) return;
  if (!behaviour._awoken) {
    // Set before the call so that a nested activation cannot run Awake twice.
    behaviour._awoken = true;
    // "Enabling" while Awake runs: a deactivation from inside Awake gets its OnDisable.
    if (behaviour._enabled) behaviour._enableState = Behaviour::EnableState::Enabling;
    CallbackGuard::Run(behaviour, "Awake", [&] { behaviour.Awake(); });
    // Awake may have switched its object off. If it also switched it on again, the nested call has
    // already reached Enabled and the next check stops this one, so OnEnable runs once.
    if (!go._activeInHierarchy) return;
  }
  if (!behaviour._enabled || behaviour._enableState == Behaviour::EnableState::Enabled) return;
  // The state changes before OnEnable runs, so a deactivation from inside OnEnable finds it
  // Enabled and sends the matching OnDisable.
  behaviour._enableState = Behaviour::EnableState::Enabled;
  Refresh(behaviour);
  QueueStart(behaviour);
  CallbackGuard::Run(behaviour, "OnEnable", [&] { behaviour.OnEnable(); });
}

// The early return pairs each OnDisable with one earlier enabling, and setting the state first
// makes a nested call do nothing. Routines are left alone here; callers that must end them call
// StopRoutines.
void Scene::DisableBehaviour(Behaviour& behaviour) {
  if (behaviour._enableState == Behaviour::EnableState::Disabled) return;
  behaviour._enableState = Behaviour::EnableState::Disabled;
  Refresh(behaviour);
  CallbackGuard::Run(behaviour, "OnDisable", [&] { behaviour.OnDisable(); });
}

void Scene::QueueStart(Behaviour& behaviour) {
  // Start runs once in a behaviour's life, and _startQueued keeps it from being listed twice when
  // it is disabled and enabled again before its turn.
  if (behaviour._started || behaviour._startQueued) return;
  behaviour._startQueued = true;
  _pendingStarts.push_back(&behaviour);
}

void Scene::StopRoutines(Behaviour& behaviour) {
  _context.Routines().StopAll(&behaviour);
}

void Scene::ComponentAttached(GameObject& go, Component& component) {
  auto* behaviour = dynamic_cast<Behaviour*>(&component);
  if (!behaviour) return;
  // The slot is the index into both _behaviours and _updating. Its flags begin at zero, so the
  // frame loops pass over it until Start has been reached.
  behaviour->_sceneSlot = _behaviours.size();
  _behaviours.push_back(behaviour);
  _updating.push_back(0);
  if (go._activeInHierarchy) EnableBehaviour(*behaviour);
}

void Scene::RunPendingStarts() {
  // Starts may create objects whose Start is due this frame too; bounded so a Start that
  // creates objects forever cannot hang the frame.
  for (int round = 0; round < 64 && !_pendingStarts.empty(); ++round) {
    // Starts queued by the callbacks below land in the emptied list and run in the next round.
    // Whatever remains after 64 rounds waits for the next call.
    std::vector<Behaviour*> due = std::move(_pendingStarts);
    _pendingStarts.clear();
    for (Behaviour* behaviour : due) {
      behaviour->_startQueued = false;
      if (behaviour->_started || _finished.count(behaviour)) continue;
      // Disabled before its Start: it is queued again by its next OnEnable.
      if (behaviour->_enableState != Behaviour::EnableState::Enabled || behaviour->IsDestroyRequested())
        continue;
      // Set before Refresh, which needs it to turn on the Updated bit.
      behaviour->_started = true;
      Refresh(*behaviour);
      CallbackGuard::Run(*behaviour, "Start", [&] { behaviour->Start(); });
    }
  }
}

namespace {
bool Updatable(const Behaviour* behaviour) {
  // Null entries are the holes left by destroyed behaviours. Unlike Updating, this does not ask
  // for _started, so broadcasts also reach behaviours whose Start is still pending.
  return behaviour != nullptr && behaviour->IsActiveAndEnabled() && !behaviour->IsDestroyRequested();
}
}  // namespace

// IsActiveAndEnabled without reading the object: between callbacks a behaviour is Enabled exactly while
// it is enabled on an active object (activation enables, deactivation disables before it returns), so
// the per-frame loops touch each behaviour's own memory only, which matters with thousands of them.
bool Scene::Updating(const Behaviour& behaviour) {
  return behaviour._enableState == Behaviour::EnableState::Enabled && behaviour._enabled &&
         behaviour._started && !behaviour.IsDestroyRequested();
}

// Must be called after each change to a field that Updating reads, or the frame loops act on an
// old bit. Only the Updated bit is recomputed; the skip bits survive disabling and enabling.
void Scene::Refresh(Behaviour& behaviour) {
  const size_t slot = behaviour._sceneSlot;
  if (slot < _behaviours.size() && _behaviours[slot] == &behaviour)
    _updating[slot] =
        static_cast<uint8_t>((_updating[slot] & ~Updated) | (Updating(behaviour) ? Updated : 0));
}

void Scene::FixedUpdate() {
  // The count is fixed up front, so behaviours attached by a callback wait for the next pass.
  // Entries are read by index because such an attachment may reallocate both vectors.
  size_t count = _behaviours.size();
  for (size_t i = 0; i < count; ++i) {
    // One comparison demands that Updated is set and the skip bit is clear; holes hold zero and
    // fail it, so the null pointer is not touched.
    if ((_updating[i] & (Updated | SkipFixedUpdate)) != Updated) continue;
    Behaviour* b = _behaviours[i];
    if (!Updating(*b)) continue;
    CallbackGuard::Run(*b, "FixedUpdate", [&] { b->FixedUpdate(); });
    // Once _baseCallbacks reports the base version, this slot is no longer called for FixedUpdate.
    // The index is still right after the callback, because slots are renumbered only in
    // ProcessDestroys.
    if (b->_baseCallbacks & Behaviour::BaseFixedUpdate) _updating[i] |= SkipFixedUpdate;
  }
}

void Scene::Update() {
  size_t count = _behaviours.size();
  for (size_t i = 0; i < count; ++i) {
    if ((_updating[i] & (Updated | SkipUpdate)) != Updated) continue;
    Behaviour* b = _behaviours[i];
    if (!Updating(*b)) continue;
    CallbackGuard::Run(*b, "Update", [&] { b->Update(); });
    // The skip bits are separate, so a behaviour dropped from Update can still receive FixedUpdate
    // and LateUpdate.
    if (b->_baseCallbacks & Behaviour::BaseUpdate) _updating[i] |= SkipUpdate;
  }
}

void Scene::LateUpdate() {
  size_t count = _behaviours.size();
  for (size_t i = 0; i < count; ++i) {
    if ((_updating[i] & (Updated | SkipLateUpdate)) != Updated) continue;
    Behaviour* b = _behaviours[i];
    if (!Updating(*b)) continue;
    CallbackGuard::Run(*b, "LateUpdate", [&] { b->LateUpdate(); });
    if (b->_baseCallbacks & Behaviour::BaseLateUpdate) _updating[i] |= SkipLateUpdate;
  }
}

void Scene::BroadcastPause(bool paused) {
  size_t count = _behaviours.size();
  for (size_t i = 0; i < count; ++i) {
    Behaviour* b = _behaviours[i];
    if (Updatable(b)) CallbackGuard::Run(*b, "OnApplicationPause", [&] { b->OnApplicationPause(paused); });
  }
}

void Scene::BroadcastFocus(bool focused) {
  size_t count = _behaviours.size();
  for (size_t i = 0; i < count; ++i) {
    Behaviour* b = _behaviours[i];
    if (Updatable(b)) CallbackGuard::Run(*b, "OnApplicationFocus", [&] { b->OnApplicationFocus(focused); });
  }
}

void Scene::BroadcastQuit() {
  size_t count = _behaviours.size();
  for (size_t i = 0; i < count; ++i) {
    Behaviour* b = _behaviours[i];
    if (Updatable(b)) CallbackGuard::Run(*b, "OnApplicationQuit", [&] { b->OnApplicationQuit(); });
  }
}

void Scene::Destroy(Object* object) {
  if (!IsAlive(object)) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    if (go->_destroyRequested) return;
    // Only the root is queued, and DestroyNow gathers the subtree later. The mark makes a second
    // Destroy of the root or of one of its descendants a no-op.
    MarkDestroyRequested(*go);
    _destroyQueue.push_back(go);
  } else if (auto* transform = dynamic_cast<Transform*>(object)) {
    Debug::LogError("Destroying the transform of '" + transform->name() +
                    "' is not permitted; destroy its game object instead");
  } else if (auto* component = dynamic_cast<Component*>(object)) {
    if (component->_destroyRequested) return;
    component->_destroyRequested = true;
    if (Behaviour* behaviour = component->AsBehaviour()) Refresh(*behaviour);
    _destroyQueue.push_back(component);
  }
}

// Marking the whole subtree at once hides it from lookups, updates and broadcasts for the rest of
// the frame, although OnDisable and OnDestroy come later.
void Scene::MarkDestroyRequested(GameObject& root) {
  ForEachInSubtree(root, [this](GameObject& go) {
    go._destroyRequested = true;
    for (auto& component : go._components) {
      component->_destroyRequested = true;
      if (Behaviour* behaviour = component->AsBehaviour()) Refresh(*behaviour);
    }
  });
}

void Scene::DontDestroyOnLoad(GameObject& object) {
  // The flag goes on the root because DestroySceneObjects checks roots only; on a child it would
  // have no effect.
  object.transform().Root().gameObject()._dontDestroyOnLoad = true;
}

void Scene::DestroySceneObjects() {
  for (auto& go : _objects) {
    if (go->transform().Parent() == nullptr && !go->_dontDestroyOnLoad) Destroy(go.get());
  }
}

void Scene::ProcessDestroys() {
  // OnDestroy may destroy more; bounded against a cycle that keeps creating and destroying.
  for (int round = 0; round < 64 && !_destroyQueue.empty(); ++round) {
    std::vector<Object*> due = std::move(_destroyQueue);
    _destroyQueue.clear();
    for (Object* object : due) {
      // An earlier entry may have finished this one, as when a child was queued and then its
      // parent. Its memory is still there, since freeing waits until all rounds are over.
      if (_finished.count(object)) continue;
      if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyNow(*go);
      } else {
        auto* component = static_cast<Component*>(object);
        // Destroyed together with its object already?
        if (!_finished.count(&component->gameObject())) DestroyNow(*component);
      }
    }
  }
  if (_finished.empty()) return;
  ++_freeGeneration;
  // Finished behaviours leave holes (marked while they are still allocated), closed once they are half
  // the list: closing them renumbers the survivors, which would otherwise touch every behaviour on every
  // frame that destroys something.
  for (Behaviour* behaviour : _finishedBehaviours) {
    const size_t slot = behaviour->_sceneSlot;
    if (slot >= _behaviours.size() || _behaviours[slot] != behaviour) continue;  // listed twice
    _behaviours[slot] = nullptr;
    _updating[slot] = 0;
    ++_vacantBehaviours;
  }
  _finishedBehaviours.clear();
  // Free the memory: components first (their objects may survive), then objects.
  for (GameObject* owner : _finishedOwners) {
    if (_finished.count(owner)) continue;  // freed whole below
    std::erase_if(owner->_components,
                  [&](const std::unique_ptr<Component>& c) { return _finished.count(c.get()) > 0; });
  }
  _finishedOwners.clear();
  // With 10 slots, 5 holes are kept (10 > 10 is false) and a sixth closes them, leaving 4.
  // Pointer, flags and _sceneSlot must move together, or Refresh would no longer find its
  // behaviour.
  if (2 * _vacantBehaviours > _behaviours.size()) {
    size_t kept = 0;
    for (size_t i = 0; i < _behaviours.size(); ++i) {
      if (_behaviours[i] == nullptr) continue;
      _behaviours[kept] = _behaviours[i];
      _updating[kept] = _updating[i];
      _behaviours[kept]->_sceneSlot = kept;
      ++kept;
    }
    _behaviours.resize(kept);
    _updating.resize(kept);
    _vacantBehaviours = 0;
  }
  // Only addresses are compared here, so it does not matter that some of these behaviours are
  // already freed.
  std::erase_if(_pendingStarts, [&](Behaviour* b) { return _finished.count(b) > 0; });
  std::erase_if(_objects,
                [&](const std::unique_ptr<GameObject>& go) { return _finished.count(go.get()) > 0; });
  // Cleared last, as the steps above look things up in it. Stale addresses would make a new object
  // allocated at the same place look destroyed.
  _finished.clear();
}

void Scene::DestroyNow(GameObject& root) {
  // Children first leave the hierarchy's activity (OnDisable), then every awoken behaviour gets
  // OnDestroy; the subtree is unlinked from its parent and its handles expire.
  std::vector<GameObject*> subtree;
  ForEachInSubtree(root, [&](GameObject& go) { subtree.push_back(&go); });
  std::vector<GameObject*> active;
  for (GameObject* go : subtree) {
    if (go->_activeInHierarchy) {
      // All flags are cleared before the first OnDisable, so each callback sees the whole subtree
      // inactive.
      go->_activeInHierarchy = false;
      active.push_back(go);
    }
  }
  Deactivate(active);
  for (GameObject* go : subtree) {
    // The size is read again each time, so a component added by an OnDestroy is finished too.
    for (size_t i = 0; i < go->_components.size(); ++i) {
      Component& component = *go->_components[i];
      if (_finished.count(&component)) continue;
      FinishComponent(component);
    }
  }
  // Unlinking the root is enough to keep a surviving parent from holding a dangling child; links
  // inside the subtree die with it.
  root.transform().DetachFromParent();
  for (GameObject* go : subtree) {
    _finished.insert(go);
    go->Expire();
  }
}

void Scene::DestroyNow(Component& component) {
  if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
    DisableBehaviour(*behaviour);
    StopRoutines(*behaviour);
  }
  FinishComponent(component);
}

// OnDestroy goes only to behaviours that had their Awake. Routines are stopped again afterwards
// because OnDestroy may start new ones, and the handles expire last so they still work during the
// callback.
void Scene::FinishComponent(Component& component) {
  if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
    StopRoutines(*behaviour);
    if (behaviour->_awoken) CallbackGuard::Run(*behaviour, "OnDestroy", [&] { behaviour->OnDestroy(); });
    StopRoutines(*behaviour);
    _finishedBehaviours.push_back(behaviour);
  }
  _finished.insert(&component);
  _finishedOwners.push_back(&component.gameObject());
  component.Expire();
}

void Scene::DestroyEverything() {
  // Each round also takes the objects created by the previous round's OnDestroy calls. After 8
  // rounds, any still left are freed without further callbacks.
  for (int round = 0; round < 8 && !_objects.empty(); ++round) {
    for (auto& go : _objects) {
      if (go->transform().Parent() == nullptr) Destroy(go.get());
    }
    ProcessDestroys();
  }
  ++_freeGeneration;
  _objects.clear();
  _finishedOwners.clear();
  _finishedBehaviours.clear();
  _behaviours.clear();
  _updating.clear();
  _vacantBehaviours = 0;
  _pendingStarts.clear();
}

// Scans in creation order, so the oldest match wins when names repeat; inactive objects and those
// awaiting destruction are passed over.
GameObject* Scene::Find(std::string_view name) const {
  for (const auto& go : _objects) {
    if (go->ActiveInHierarchy() && !go->IsDestroyRequested() && go->Name() == name) return go.get();
  }
  return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  for (const auto& go : _objects) {
    if (go->ActiveInHierarchy() && !go->IsDestroyRequested() && go->Tag() == tag) return go.get();
  }
  return nullptr;
}

std::vector<GameObject*> Scene::RootObjects() const {
  std::vector<GameObject*> roots;
  RootObjects(roots);
  return roots;
}

// Refills the caller's vector, so its storage can be reused between calls. Inactive roots are
// included, unlike in Find.
void Scene::RootObjects(std::vector<GameObject*>& roots) const {
  roots.clear();
  for (const auto& go : _objects) {
    if (go->transform().Parent() == nullptr && !go->IsDestroyRequested()) roots.push_back(go.get());
  }
}

}  // namespace Engine
