#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Matrix4x4.h"
#include "engine/scene3d/Mesh.h"
#include "engine/spline/SplineComputer.h"

namespace Engine {

// Extrudes a circle along a spline into a tube mesh, in this object's local space (radius in local
// units). The tube covers the spline from its start to the relative position ClipTo() (by length):
// Segments() + 1 rings of Sides() vertices spread evenly over the covered part, so the vertex count
// stays fixed while the covered fraction changes; a covered length of zero gives an empty mesh.
// Rings are oriented by parallel transport, so the tube never twists as the spline bends. The ends
// are open (the arm's start sits inside the body, its tip under the fist). Triangles face outwards.
//
// The mesh is rebuilt in LateUpdate (or by Rebuild()) only when the spline or a setting changed,
// into the same buffers, so steady use never allocates. Awake hands the mesh to the object's
// MeshFilter when it has none, and takes the object's own spline when none was given.
class TubeGenerator : public Behaviour {
 public:
  TubeGenerator();
  explicit TubeGenerator(SplineComputer* spline);

  SplineComputer* Spline() const { return _spline.Get(); }
  void SetSpline(SplineComputer* spline);

  float Radius() const { return _radius; }
  // Negative and non-finite radii are refused with an error.
  void SetRadius(float radius);
  // Vertices around the circle, at least 3.
  int Sides() const { return _sides; }
  void SetSides(int sides);
  // Spans along the covered part, at least 1.
  int Segments() const { return _segments; }
  void SetSegments(int segments);
  // Covered fraction of the spline, clamped to 0..1; non-finite values are refused with an error.
  float ClipTo() const { return _clipTo; }
  void SetClipTo(float percent);

  const std::shared_ptr<Mesh>& SharedMesh() const { return _mesh; }

  // Regenerates the mesh now if anything it depends on changed; true when it did.
  bool Rebuild();

 protected:
  void Awake() override;
  void LateUpdate() override { Rebuild(); }

 private:
  void Generate(const SplineComputer& spline);
  void Invalidate() { _dirty = true; }

  Ref<SplineComputer> _spline;
  std::shared_ptr<Mesh> _mesh;
  float _radius = 0.1f;
  int _sides = 12;
  int _segments = 32;
  float _clipTo = 1.0f;
  bool _dirty = true;
  const SplineComputer* _builtFor = nullptr;
  uint64_t _builtVersion = 0;
  Matrix4x4 _builtRelative;
};

}  // namespace Engine
