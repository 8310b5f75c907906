#pragma once

#include <map>
#include <memory>
#include <string_view>

#include "engine/math/Vector3.h"
#include "engine/scene3d/Mesh.h"

namespace Engine {

// The built-in meshes (MeshNames), built once and shared by every renderer that names them.
class MeshLibrary {
 public:
  MeshLibrary();

  // The mesh for the name, drawn at the given world scale (the capsule's caps are shaped for it);
  // null for a name that is not built in.
  const std::shared_ptr<Mesh>* Find(std::string_view name, Vector3 lossyScale = Vector3::One());
  // The capsule for world width / height; aspects are rounded to 1/32 so that few variants exist.
  const std::shared_ptr<Mesh>& Capsule(float aspect);

  static bool IsPlatform(std::string_view name);

 private:
  std::shared_ptr<Mesh> _circle, _square, _hexagon, _triangle, _sphere, _cube, _quad;
  std::map<int, std::shared_ptr<Mesh>> _capsules;
};

}  // namespace Engine
