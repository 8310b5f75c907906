#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/GameObject.h"

namespace Engine {

class Context;

// Owns every game object of a context and runs their notifications. Objects are kept flat, in
// creation order; the hierarchy lives in their transforms. Destruction is deferred to the end of
// the frame (ProcessDestroys), so pointers taken during a frame stay valid until then.
class Scene {
 public:
  explicit Scene(Context& context);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // Creates an active object (under the parent, if given). Components added later get their
  // Awake/OnEnable as they are added, unless a construction scope is open.
  GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
  // The same with a specialised transform (for example the UI's rect transform).
  template <class TTransform>
  GameObject& CreateGameObjectWith(std::string name, Transform* parent = nullptr) {
    return Create(std::move(name), parent, std::make_unique<TTransform>());
  }

  // While a scope is open, new objects stay dormant: their components get no notifications.
  // When the outermost scope closes, each object built in it is activated (Awake, OnEnable) in
  // creation order, as if the whole tree had been created at once — templates are built so.
  class ConstructionScope {
   public:
    explicit ConstructionScope(Scene& scene);
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;

   private:
    Scene& _scene;
  };

  // Deferred to the end of the frame. Destroying a game object destroys its subtree; a
  // transform cannot be destroyed on its own (refused with an error).
  void Destroy(Object* object);
  // The object (a root; a child's root is used) survives LoadScene.
  void DontDestroyOnLoad(GameObject& object);

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& go : _objects) {
      if (go->IsDestroyRequested() || (!includeInactive && !go->ActiveInHierarchy())) continue;
      if (T* found = go->GetComponent<T>()) return found;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> found;
    for (const auto& go : _objects) {
      if (go->IsDestroyRequested() || (!includeInactive && !go->ActiveInHierarchy())) continue;
      for (T* t : go->GetComponents<T>()) found.push_back(t);
    }
    return found;
  }
  // The first active object with the name.
  GameObject* Find(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> RootObjects() const;
  // The same into `roots` (cleared first): a caller that keeps the vector allocates nothing once
  // it is large enough.
  void RootObjects(std::vector<GameObject*>& roots) const;
  size_t ObjectCount() const { return _objects.size(); }
  // Changes whenever objects or components of this scene are freed: a raw pointer checked through its
  // Ref while this stayed the same still points at a live object.
  uint64_t FreeGeneration() const { return _freeGeneration; }
  Context& context() const { return _context; }

  // Frame phases, called by the context in its documented order.
  void RunPendingStarts();
  void FixedUpdate();
  void Update();
  void LateUpdate();
  void ProcessDestroys();
  void BroadcastPause(bool paused);
  void BroadcastFocus(bool focused);
  void BroadcastQuit();
  // Destroys (deferred) every root not kept by DontDestroyOnLoad.
  void DestroySceneObjects();
  // Destroys everything now, with OnDisable and OnDestroy; used at shutdown.
  void DestroyEverything();

 private:
  friend class GameObject;
  friend class Behaviour;
  friend class Transform;

  GameObject& Create(std::string name, Transform* parent, std::unique_ptr<Transform> transform);
  void ComponentAttached(GameObject& go, Component& component);
  // Brings the subtree's activeInHierarchy in line with its flags and runs the notifications.
  void RefreshActivity(GameObject& root);
  void FlipActivity(GameObject& root, std::vector<GameObject*>& changed);
  void Activate(std::vector<GameObject*>& objects);
  void Deactivate(std::vector<GameObject*>& objects);
  void EnableBehaviour(Behaviour& behaviour);
  void DisableBehaviour(Behaviour& behaviour);
  void QueueStart(Behaviour& behaviour);
  void MarkDestroyRequested(GameObject& go);
  void DestroyNow(GameObject& go);
  void DestroyNow(Component& component);
  void FinishComponent(Component& component);
  bool ShouldBeActive(const GameObject& go) const;
  static bool Updating(const Behaviour& behaviour);
  // Brings the behaviour's entry in _updating in line with Updating().
  void Refresh(Behaviour& behaviour);
  void EndConstruction();
  void StopRoutines(Behaviour& behaviour);

  Context& _context;
  std::vector<std::unique_ptr<GameObject>> _objects;
  std::vector<Behaviour*> _behaviours;  // in attach order; null where one was destroyed
  // Per entry of _behaviours, whether it is updated (Updating) and which of its per-frame notifications
  // are the base ones that do nothing: the frame's loops read this dense list and touch only the
  // behaviours they call.
  enum UpdateFlag : uint8_t { Updated = 1, SkipFixedUpdate = 2, SkipUpdate = 4, SkipLateUpdate = 8 };
  std::vector<uint8_t> _updating;
  size_t _vacantBehaviours = 0;
  std::vector<Behaviour*> _pendingStarts;
  std::vector<Object*> _destroyQueue;
  std::vector<GameObject*> _constructed;
  std::unordered_set<const Object*> _finished;
  // What the next ProcessDestroys must tidy: the owners of finished components and the finished
  // behaviours, so that a frame destroying a few objects does not walk every object of the scene.
  std::vector<GameObject*> _finishedOwners;
  std::vector<Behaviour*> _finishedBehaviours;
  uint64_t _freeGeneration = 0;
  int _constructionDepth = 0;
};

}  // namespace Engine
