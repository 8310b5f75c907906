#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Component.h"
#include "engine/scene3d/Mesh.h"

namespace Engine {

// Which mesh the object's MeshRenderer draws: generated geometry when SharedMesh() is set (the
// arm's tube), else the built-in mesh named by MeshName() (see MeshNames).
class MeshFilter : public Component {
 public:
  MeshFilter() = default;
  explicit MeshFilter(std::string_view meshName) : _meshName(meshName) {}

  const std::string& MeshName() const { return _meshName; }
  void SetMeshName(std::string_view name) { _meshName = name; }

  const std::shared_ptr<Mesh>& SharedMesh() const { return _mesh; }
  void SetSharedMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }

 private:
  std::string _meshName;
  std::shared_ptr<Mesh> _mesh;
};

}  // namespace Engine
