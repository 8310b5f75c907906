/*
 * Connects a game object to its components and its scene, which recomputes activity on SetActive
 * and lists and enables attached behaviours.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

namespace Engine {

GameObject::GameObject(Scene& scene, std::string name, std::unique_ptr<Transform> transform)
    : _scene(&scene), _name(std::move(name)), _transform(transform.get()) {
  _transform->_gameObject = this;
  _components.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  _scene->RefreshActivity(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  component->_gameObject = this;
  // A component added while its object awaits destruction is marked as well, so lookups and
  // updates skip it.
  component->_destroyRequested = _destroyRequested;
  Component& ref = *component;
  _components.push_back(std::move(component));
  _scene->ComponentAttached(*this, ref);
}

}  // namespace Engine
