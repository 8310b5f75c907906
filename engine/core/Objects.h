#pragma once

#include <vector>

#include "engine/core/Context.h"

namespace Engine {

// Free functions over the current context's scene, the way game code reaches them.

// Deferred to the end of the frame; null and already destroyed objects are ignored.
void Destroy(Object* object);
inline void Destroy(Object& object) {
  Destroy(&object);
}
void DontDestroyOnLoad(GameObject& object);
// A new active object in the current scene.
GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  Context* context = Context::Current();
  return context ? context->scene().FindObjectOfType<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  Context* context = Context::Current();
  return context ? context->scene().FindObjectsOfType<T>(includeInactive) : std::vector<T*>{};
}

}  // namespace Engine
