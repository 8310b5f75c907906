#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/scene3d/Material.h"

namespace Engine {

// What makes an object visible: an enabled flag and one material per slot (a mesh's sub-part, in
// slot order). Shared materials are drawn as they are, so changing one changes every renderer that
// uses it; Material(slot) first replaces the slot's material by this renderer's own copy (once per
// slot, until a new material is assigned) so that changes stay on this object.
class Renderer : public Component {
 public:
  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled) { _enabled = enabled; }
  // Enabled and on an active object: what the renderer draws.
  bool IsVisible() const;

  size_t MaterialCount() const { return _slots.size(); }

  // Slot 0 (null when there is no slot); after Material() it is this renderer's copy.
  std::shared_ptr<Engine::Material> SharedMaterial() const;
  // Slot 0 (created when there is none); later Material() calls copy it again.
  void SetSharedMaterial(std::shared_ptr<Engine::Material> material);
  std::vector<std::shared_ptr<Engine::Material>> SharedMaterials() const;
  void SetSharedMaterials(std::vector<std::shared_ptr<Engine::Material>> materials);

  // This renderer's own copy of the slot's material, made on first access. Null for an empty slot;
  // an index past the slots is an error (logged) and gives null.
  std::shared_ptr<Engine::Material> Material(size_t slot = 0);
  // Every slot's own copy.
  std::vector<std::shared_ptr<Engine::Material>> Materials();
  // Assigning is the same as assigning the shared material: the next Material() copies it, so a
  // change made through Material() never leaks to the other users of an asset.
  void SetMaterial(std::shared_ptr<Engine::Material> material) { SetSharedMaterial(std::move(material)); }
  void SetMaterial(size_t slot, std::shared_ptr<Engine::Material> material);
  // Whether the slot holds this renderer's own copy.
  bool HasInstance(size_t slot) const { return slot < _slots.size() && _slots[slot].instance; }

 protected:
  Renderer() = default;

 private:
  struct Slot {
    std::shared_ptr<Engine::Material> material;
    bool instance = false;
  };

  std::vector<Slot> _slots;
  bool _enabled = true;
};

}  // namespace Engine
