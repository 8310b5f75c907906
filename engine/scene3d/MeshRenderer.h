#pragma once

#include "engine/scene3d/Renderer.h"

namespace Engine {

// Draws the mesh of the object's MeshFilter with its materials, one per sub-mesh slot.
class MeshRenderer : public Renderer {
 public:
  MeshRenderer() = default;
};

}  // namespace Engine
