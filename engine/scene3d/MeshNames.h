#pragma once

#include <string_view>

namespace Engine {

// Names of the meshes the renderer builds itself. Scene code refers to them by name only; the
// renderer knows their geometry (unit size: 1 across, standing on y = 0 for the platforms).
struct MeshNames {
  static constexpr std::string_view PlatformCircle = "Platform/Circle";
  static constexpr std::string_view PlatformSquare = "Platform/Square";
  static constexpr std::string_view PlatformHexagon = "Platform/Hexagon";
  static constexpr std::string_view PlatformTriangle = "Platform/Triangle";
  static constexpr std::string_view Capsule = "Capsule";
  static constexpr std::string_view Sphere = "Sphere";
  static constexpr std::string_view Cube = "Cube";
  // A flat square on the ground, facing up: decals such as the enemies' splash.
  static constexpr std::string_view Quad = "Quad";
};

}  // namespace Engine
