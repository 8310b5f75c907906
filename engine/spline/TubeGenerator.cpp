/*
 * Builds a tube mesh by sweeping a circle of vertices along a spline. The setters mark the mesh
 * dirty; Rebuild checks that flag, the spline, its version and the spline-to-object matrix against
 * what the last mesh was built from. On a difference it records the new state first, then clears
 * the mesh or calls Generate, which reads the recorded matrix. The Mesh object itself stays the
 * same, so whoever shares it sees each rebuild.
 */
#include "engine/spline/TubeGenerator.h"

#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/scene3d/MeshFilter.h"

namespace Engine {

namespace {

// Exact comparison: the slightest relative movement of the two objects counts as a change.
bool SameMatrix(const Matrix4x4& a, const Matrix4x4& b) {
  for (int i = 0; i < 16; ++i) {
    if (a.m[i] != b.m[i]) return false;
  }
  return true;
}

// A unit vector across the direction, as close as possible to the hint.
Vector3 Across(Vector3 direction, Vector3 hint) {
  Vector3 n = hint - direction * Vector3::Dot(direction, hint);
  // A hint parallel to the direction leaves nothing to normalize. A tube that starts straight up
  // cancels the Up hint; its direction.x is 0, below 0.9, so Right takes over. The 0.9 test keeps
  // the substitute from being parallel too.
  if (n.SqrMagnitude() < 1e-8f) {
    Vector3 other = std::fabs(direction.x) < 0.9f ? Vector3::Right() : Vector3::Forward();
    n = other - direction * Vector3::Dot(direction, other);
  }
  return n.Normalized();
}

}  // namespace

TubeGenerator::TubeGenerator() : _mesh(std::make_shared<Mesh>("Tube")) {}

TubeGenerator::TubeGenerator(SplineComputer* spline) : TubeGenerator() {
  _spline = spline;
}

void TubeGenerator::Awake() {
  if (_spline.Get() == nullptr) _spline = GetComponent<SplineComputer>();
  if (auto* filter = GetComponent<MeshFilter>(); filter != nullptr && filter->SharedMesh() == nullptr) {
    filter->SetSharedMesh(_mesh);
  }
}

void TubeGenerator::SetSpline(SplineComputer* spline) {
  _spline = spline;
  Invalidate();
}

void TubeGenerator::SetRadius(float radius) {
  // Written as a negation so that NaN, for which every comparison is false, is refused as well.
  if (!(radius >= 0.0f) || !std::isfinite(radius)) {
    Debug::LogError("TubeGenerator '" + name() + "': refused a negative or non-finite radius");
    return;
  }
  if (radius == _radius) return;
  _radius = radius;
  Invalidate();
}

void TubeGenerator::SetSides(int sides) {
  sides = sides < 3 ? 3 : sides;
  if (sides == _sides) return;
  _sides = sides;
  Invalidate();
}

void TubeGenerator::SetSegments(int segments) {
  // Generate divides by _segments, so it must not reach 0.
  segments = segments < 1 ? 1 : segments;
  if (segments == _segments) return;
  _segments = segments;
  Invalidate();
}

void TubeGenerator::SetClipTo(float percent) {
  if (!std::isfinite(percent)) {
    Debug::LogError("TubeGenerator '" + name() + "': refused a non-finite clip");
    return;
  }
  // Clamped before the comparison, so asking for 1.5 when the clip is already 1 causes no rebuild.
  percent = Mathf::Clamp01(percent);
  if (percent == _clipTo) return;
  _clipTo = percent;
  Invalidate();
}

bool TubeGenerator::Rebuild() {
  SplineComputer* spline = _spline.Get();
  Matrix4x4 relative = Matrix4x4::Identity();
  // On a shared transform the two matrices cancel, so the identity stands in for them. Multiplying
  // them would leave rounding that shifts as the object moves, and the exact comparison would take
  // it for a change.
  if (spline != nullptr && &spline->transform() != &transform()) {
    relative = transform().WorldToLocalMatrix() * spline->transform().LocalToWorldMatrix();
  }
  bool changed = _dirty || spline != _builtFor || (spline != nullptr && spline->Version() != _builtVersion) ||
                 !SameMatrix(relative, _builtRelative);
  if (!changed) return false;
  _dirty = false;
  _builtFor = spline;
  _builtVersion = spline != nullptr ? spline->Version() : 0;
  _builtRelative = relative;

  // The covered length is tested as well as the fraction, because a spline whose points coincide
  // has no direction to orient rings by.
  if (spline == nullptr || _clipTo <= 0.0f || spline->Length() * _clipTo <= 1e-6f) {
    _mesh->Clear();
  } else {
    Generate(*spline);
  }
  _mesh->MarkChanged();
  return true;
}

void TubeGenerator::Generate(const SplineComputer& spline) {
  const size_t sides = static_cast<size_t>(_sides);
  const size_t rings = static_cast<size_t>(_segments) + 1;
  auto& vertices = _mesh->Vertices();
  auto& normals = _mesh->Normals();
  auto& indices = _mesh->Indices();
  // With the defaults, 12 sides and 32 segments, this makes 33 rings, 396 vertices and 32 * 12 * 6
  // = 2304 indices.
  vertices.resize(rings * sides);
  normals.resize(rings * sides);
  indices.resize(static_cast<size_t>(_segments) * sides * 6);

  const Matrix4x4& toLocal = _builtRelative;
  const float step = 2.0f * Mathf::PI / static_cast<float>(sides);
  Vector3 across;
  for (size_t ring = 0; ring < rings; ++ring) {
    float percent = _clipTo * static_cast<float>(ring) / static_cast<float>(_segments);
    SplineSample sample = spline.EvaluateLocal(percent);
    Vector3 center = toLocal.MultiplyPoint3x4(sample.position);
    Vector3 direction = toLocal.MultiplyVector(sample.direction).Normalized();
    // Parallel transport: carry the previous ring's axis over, turned only as much as the curve.
    across = Across(direction, ring == 0 ? Vector3::Up() : across);
    // Both axes are unit length and at right angles to the direction, so radial below is a unit
    // vector too and serves directly as the normal.
    Vector3 side = Vector3::Cross(direction, across);
    for (size_t j = 0; j < sides; ++j) {
      float angle = step * static_cast<float>(j);
      Vector3 radial = across * std::cos(angle) + side * std::sin(angle);
      vertices[ring * sides + j] = center + radial * _radius;
      normals[ring * sides + j] = radial;
    }
  }

  size_t k = 0;
  for (size_t ring = 0; ring + 1 < rings; ++ring) {
    for (size_t j = 0; j < sides; ++j) {
      // Corners a and b lie on this ring, c and d on the next. The modulo closes the circle: with
      // 12 sides, vertex 11 joins vertex 0. Both triangles must keep the same winding, or half the
      // surface would face inwards.
      auto a = static_cast<uint32_t>(ring * sides + j);
      auto b = static_cast<uint32_t>(ring * sides + (j + 1) % sides);
      auto c = static_cast<uint32_t>((ring + 1) * sides + j);
      auto d = static_cast<uint32_t>((ring + 1) * sides + (j + 1) % sides);
      indices[k++] = a;
      indices[k++] = b;
      indices[k++] = c;
      indices[k++] = b;
      indices[k++] = d;
      indices[k++] = c;
    }
  }
}

}  // namespace Engine
