#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

class Behaviour;
class GameObject;
class Transform;

// Something attached to a game object. Owned by its object; destroyed with it or by Destroy().
class Component : public Object {
 public:
  GameObject& gameObject() const { return *_gameObject; }
  Transform& transform() const;
  const std::string& name() const;
  bool CompareTag(const std::string& tag) const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  // This component as a Behaviour, or null: the check the engine makes per notification, without a cast.
  virtual Behaviour* AsBehaviour() { return nullptr; }

  // Whether Destroy() was called on the component or its object (it dies at the end of the frame).
  bool IsDestroyRequested() const { return _destroyRequested; }

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* _gameObject = nullptr;
  bool _destroyRequested = false;
};

}  // namespace Engine
