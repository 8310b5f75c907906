#include "engine/core/Objects.h"

#include <cstdlib>

namespace Engine {

void Destroy(Object* object) {
  if (!IsAlive(object)) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    go->scene().Destroy(go);
  } else if (auto* component = dynamic_cast<Component*>(object)) {
    component->gameObject().scene().Destroy(component);
  }
}

void DontDestroyOnLoad(GameObject& object) {
  object.scene().DontDestroyOnLoad(object);
}

GameObject& CreateGameObject(std::string name, Transform* parent) {
  Context* context = Context::Current();
  // Creating objects without a running engine is a programming error, not outside input.
  if (context == nullptr) std::abort();
  return context->scene().CreateGameObject(std::move(name), parent);
}

}  // namespace Engine
