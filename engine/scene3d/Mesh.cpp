/*
 * Empties a mesh's three buffers together; the version changes only through MarkChanged().
 */
#include "engine/scene3d/Mesh.h"

namespace Engine {

void Mesh::Clear() {
  _vertices.clear();
  _normals.clear();
  _indices.clear();
}

}  // namespace Engine
