/*
 * Forwards to the owning game object; `_gameObject` starts null, so none of these may be called
 * before the component is attached.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"

namespace Engine {

Transform& Component::transform() const {
  return _gameObject->transform();
}

const std::string& Component::name() const {
  return _gameObject->Name();
}

bool Component::CompareTag(const std::string& tag) const {
  return _gameObject->CompareTag(tag);
}

}  // namespace Engine
