/*
 * Manages a renderer's material slots, each holding a material and a flag that marks it as this
 * renderer's own copy. The Shared calls read or replace slots without copying, while Material()
 * and Materials() swap in a private copy on first use, so edits made through them don't reach
 * other renderers.
 */
#include "engine/scene3d/Renderer.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"

namespace Engine {

bool Renderer::IsVisible() const {
  return _enabled && gameObject().ActiveInHierarchy();
}

std::shared_ptr<Engine::Material> Renderer::SharedMaterial() const {
  return _slots.empty() ? nullptr : _slots.front().material;
}

// Touches slot 0 only, creating it when the renderer has none; other slots stay as they are.
void Renderer::SetSharedMaterial(std::shared_ptr<Engine::Material> material) {
  if (_slots.empty()) _slots.emplace_back();
  _slots.front() = Slot{std::move(material), false};
}

std::vector<std::shared_ptr<Engine::Material>> Renderer::SharedMaterials() const {
  std::vector<std::shared_ptr<Engine::Material>> materials;
  materials.reserve(_slots.size());
  for (const Slot& slot : _slots) materials.push_back(slot.material);
  return materials;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Engine::Material>> materials) {
  _slots.clear();
  for (auto& material : materials) _slots.push_back(Slot{std::move(material), false});
}

std::shared_ptr<Engine::Material> Renderer::Material(size_t slot) {
  if (slot >= _slots.size()) {
    Debug::LogError("Renderer '" + name() + "': material slot " + std::to_string(slot) + " of " +
                    std::to_string(_slots.size()));
    return nullptr;
  }
  Slot& s = _slots[slot];
  // Copies once per assigned material: "Red" becomes "Red (Instance)", and later calls return that
  // same copy. An empty slot stays null.
  if (s.material != nullptr && !s.instance) {
    auto copy = std::make_shared<Engine::Material>(*s.material);
    copy->SetName(s.material->Name() + " (Instance)");
    s.material = std::move(copy);
    s.instance = true;
  }
  return s.material;
}

std::vector<std::shared_ptr<Engine::Material>> Renderer::Materials() {
  std::vector<std::shared_ptr<Engine::Material>> materials;
  materials.reserve(_slots.size());
  // This gives each filled slot its own copy; SharedMaterials() reads them without that cost.
  for (size_t i = 0; i < _slots.size(); ++i) materials.push_back(Material(i));
  return materials;
}

void Renderer::SetMaterial(size_t slot, std::shared_ptr<Engine::Material> material) {
  if (slot >= _slots.size()) {
    Debug::LogError("Renderer '" + name() + "': material slot " + std::to_string(slot) + " of " +
                    std::to_string(_slots.size()));
    return;
  }
  // With the flag false, the next Material() call copies the newly set material.
  _slots[slot] = Slot{std::move(material), false};
}

}  // namespace Engine
