#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Vector3.h"

namespace Engine {

// Triangle geometry made by code at run time (the built-in shapes are named instead, see
// MeshNames): positions and normals in the owner's local space, three indices per triangle,
// clockwise seen from the front. Writers fill the buffers in place (capacity is kept, so a mesh
// rebuilt every frame stops allocating) and call MarkChanged() so the renderer re-uploads it.
class Mesh {
 public:
  explicit Mesh(std::string name = "Mesh") : _name(std::move(name)) {}

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }

  const std::vector<Vector3>& Vertices() const { return _vertices; }
  std::vector<Vector3>& Vertices() { return _vertices; }
  const std::vector<Vector3>& Normals() const { return _normals; }
  std::vector<Vector3>& Normals() { return _normals; }
  const std::vector<uint32_t>& Indices() const { return _indices; }
  std::vector<uint32_t>& Indices() { return _indices; }

  size_t VertexCount() const { return _vertices.size(); }
  size_t TriangleCount() const { return _indices.size() / 3; }

  // Empties the buffers, keeping their capacity.
  void Clear();
  // Bumped by every MarkChanged(): the renderer re-uploads when it differs from what it drew.
  uint64_t Version() const { return _version; }
  void MarkChanged() { ++_version; }

 private:
  std::string _name;
  std::vector<Vector3> _vertices;
  std::vector<Vector3> _normals;
  std::vector<uint32_t> _indices;
  uint64_t _version = 0;
};

}  // namespace Engine
