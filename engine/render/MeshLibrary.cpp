/*
 * Hands out the built-in meshes by name. The constructor builds the fixed shapes, while a capsule
 * is built the first time its rounded aspect is asked for and then kept for later calls. Find
 * returns pointers to shared_ptrs held in the library itself, so those pointers must not outlive
 * it.
 */
#include "engine/render/MeshLibrary.h"

#include <cmath>

#include "engine/render/MeshFactory.h"
#include "engine/scene3d/MeshNames.h"

namespace Engine {

namespace {

template <class Build>
std::shared_ptr<Mesh> Make(std::string_view name, Build build) {
  auto mesh = std::make_shared<Mesh>(std::string(name));
  build(*mesh);
  return mesh;
}

}  // namespace

MeshLibrary::MeshLibrary()
    : _circle(Make(MeshNames::PlatformCircle, MeshFactory::PlatformCircle)),
      _square(Make(MeshNames::PlatformSquare, MeshFactory::PlatformSquare)),
      _hexagon(Make(MeshNames::PlatformHexagon, MeshFactory::PlatformHexagon)),
      _triangle(Make(MeshNames::PlatformTriangle, MeshFactory::PlatformTriangle)),
      _sphere(Make(MeshNames::Sphere, [](Mesh& m) { MeshFactory::Sphere(m); })),
      _cube(Make(MeshNames::Cube, MeshFactory::Cube)),
      _quad(Make(MeshNames::Quad, MeshFactory::Quad)) {}

bool MeshLibrary::IsPlatform(std::string_view name) {
  return name.starts_with("Platform/");
}

const std::shared_ptr<Mesh>& MeshLibrary::Capsule(float aspect) {
  if (!std::isfinite(aspect) || aspect <= 0.0f) aspect = 0.5f;
  // Wider than tall is a squashed sphere: every aspect from 1 up draws the same.
  int key = static_cast<int>(std::lround(std::fmin(aspect, 1.0f) * 32.0f));
  // A very thin capsule, say aspect 0.01, rounds to 0 here; key 1 keeps the aspect built below
  // above zero.
  if (key < 1) key = 1;
  auto it = _capsules.find(key);
  if (it != _capsules.end()) return it->second;
  auto mesh = std::make_shared<Mesh>(std::string(MeshNames::Capsule));
  // Shaped from the key, not the caller's aspect, so the mesh doesn't depend on who asked first.
  MeshFactory::Capsule(*mesh, static_cast<float>(key) / 32.0f);
  // Map nodes don't move, so references returned earlier stay valid as aspects are added.
  return _capsules.emplace(key, std::move(mesh)).first->second;
}

const std::shared_ptr<Mesh>* MeshLibrary::Find(std::string_view name, Vector3 lossyScale) {
  if (name == MeshNames::PlatformCircle) return &_circle;
  if (name == MeshNames::PlatformSquare) return &_square;
  if (name == MeshNames::PlatformHexagon) return &_hexagon;
  if (name == MeshNames::PlatformTriangle) return &_triangle;
  if (name == MeshNames::Sphere) return &_sphere;
  if (name == MeshNames::Cube) return &_cube;
  if (name == MeshNames::Quad) return &_quad;
  if (name == MeshNames::Capsule) {
    float height = std::fabs(lossyScale.y);
    // Mirrored scales count by size. A scale of (2, 4, 1) gives 2 / 4, which is key 16.
    float width = std::fmax(std::fabs(lossyScale.x), std::fabs(lossyScale.z));
    return &Capsule(height > 1e-6f ? width / height : 1.0f);
  }
  return nullptr;
}

}  // namespace Engine
