#include "engine/render/MeshFactory.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

constexpr float kMeshPi = 3.14159265358979f;
constexpr float kRadius = 0.5f;

// Appends vertices and triangles, turning each triangle so that it faces the way its normal says.
class Builder {
 public:
  explicit Builder(Mesh& mesh) : _mesh(mesh) { _mesh.Clear(); }
  ~Builder() { _mesh.MarkChanged(); }

  uint32_t Vertex(Vector3 position, Vector3 normal) {
    _mesh.Vertices().push_back(position);
    _mesh.Normals().push_back(normal.Normalized());
    return static_cast<uint32_t>(_mesh.Vertices().size() - 1);
  }

  // Clockwise seen from the front: with our left-handed axes that is Cross(b - a, c - a) pointing out.
  void Triangle(uint32_t a, uint32_t b, uint32_t c, Vector3 outward) {
    const auto& v = _mesh.Vertices();
    Vector3 face = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
    if (face.SqrMagnitude() < 1e-14f) return;
    if (Vector3::Dot(face, outward) < 0.0f) std::swap(b, c);
    _mesh.Indices().insert(_mesh.Indices().end(), {a, b, c});
  }
  void Triangle(uint32_t a, uint32_t b, uint32_t c) {
    const auto& n = _mesh.Normals();
    Triangle(a, b, c, n[a] + n[b] + n[c]);
  }
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d, Vector3 outward) {
    Triangle(a, b, c, outward);
    Triangle(a, c, d, outward);
  }
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    const auto& n = _mesh.Normals();
    Quad(a, b, c, d, n[a] + n[b] + n[c] + n[d]);
  }

 private:
  Mesh& _mesh;
};

// (x, 0, z) at `angle` from +z, counter-clockwise seen from above.
Vector3 AtAngle(float angle, float radius, float y) {
  return {-radius * std::sin(angle), y, radius * std::cos(angle)};
}

}  // namespace

void MeshFactory::PlatformSquare(Mesh& mesh) {
  Platform(mesh, 4, kMeshPi / 4.0f, false);
}

void MeshFactory::Platform(Mesh& mesh, int sides, float firstCornerAngle, bool smooth) {
  sides = std::max(sides, 3);
  Builder b(mesh);
  const float step = 2.0f * kMeshPi / static_cast<float>(sides);
  // Moving every edge in by BevelInset moves the corners in by BevelInset / cos(half the step).
  const float inner = kRadius - BevelInset / std::cos(step * 0.5f);
  const float rimY = 1.0f - BevelHeight;
  auto corner = [&](int i, float radius, float y) {
    return AtAngle(firstCornerAngle + step * static_cast<float>(i % sides), radius, y);
  };
  // The rim's slope: BevelInset outwards for BevelHeight down.
  auto rimNormal = [&](Vector3 outward) {
    Vector3 flat = Vector3(outward.x, 0.0f, outward.z).Normalized();
    return Vector3(flat.x * BevelHeight, BevelInset, flat.z * BevelHeight);
  };

  // Top: a fan around the centre.
  uint32_t top = b.Vertex({0.0f, 1.0f, 0.0f}, Vector3::Up());
  uint32_t topRing = top + 1;
  for (int i = 0; i < sides; ++i) b.Vertex(corner(i, inner, 1.0f), Vector3::Up());
  for (int i = 0; i < sides; ++i)
    b.Triangle(top, topRing + static_cast<uint32_t>(i), topRing + static_cast<uint32_t>((i + 1) % sides));

  if (smooth) {
    // Shared rings with radial normals: rim (inner top, outer), wall (outer, bottom).
    uint32_t rimTop = b.Vertex(corner(0, inner, 1.0f), rimNormal(corner(0, 1.0f, 0.0f)));
    for (int i = 1; i < sides; ++i) b.Vertex(corner(i, inner, 1.0f), rimNormal(corner(i, 1.0f, 0.0f)));
    uint32_t rimBottom = rimTop + static_cast<uint32_t>(sides);
    for (int i = 0; i < sides; ++i) b.Vertex(corner(i, kRadius, rimY), rimNormal(corner(i, 1.0f, 0.0f)));
    uint32_t wallTop = rimBottom + static_cast<uint32_t>(sides);
    for (int i = 0; i < sides; ++i) b.Vertex(corner(i, kRadius, rimY), corner(i, 1.0f, 0.0f));
    uint32_t wallBottom = wallTop + static_cast<uint32_t>(sides);
    for (int i = 0; i < sides; ++i) b.Vertex(corner(i, kRadius, 0.0f), corner(i, 1.0f, 0.0f));
    for (int i = 0; i < sides; ++i) {
      uint32_t j = static_cast<uint32_t>(i), k = static_cast<uint32_t>((i + 1) % sides);
      b.Quad(rimTop + j, rimTop + k, rimBottom + k, rimBottom + j);
      b.Quad(wallTop + j, wallTop + k, wallBottom + k, wallBottom + j);
    }
  } else {
    // Each edge its own faces, so that the corners stay crisp.
    for (int i = 0; i < sides; ++i) {
      Vector3 out = (corner(i, 1.0f, 0.0f) + corner(i + 1, 1.0f, 0.0f)).Normalized();
      Vector3 slope = rimNormal(out);
      uint32_t r0 = b.Vertex(corner(i, inner, 1.0f), slope);
      uint32_t r1 = b.Vertex(corner(i + 1, inner, 1.0f), slope);
      uint32_t r2 = b.Vertex(corner(i + 1, kRadius, rimY), slope);
      uint32_t r3 = b.Vertex(corner(i, kRadius, rimY), slope);
      b.Quad(r0, r1, r2, r3);
      uint32_t w0 = b.Vertex(corner(i, kRadius, rimY), out);
      uint32_t w1 = b.Vertex(corner(i + 1, kRadius, rimY), out);
      uint32_t w2 = b.Vertex(corner(i + 1, kRadius, 0.0f), out);
      uint32_t w3 = b.Vertex(corner(i, kRadius, 0.0f), out);
      b.Quad(w0, w1, w2, w3);
    }
  }

  uint32_t bottom = b.Vertex({0.0f, 0.0f, 0.0f}, Vector3::Down());
  for (int i = 0; i < sides; ++i) b.Vertex(corner(i, kRadius, 0.0f), Vector3::Down());
  for (int i = 0; i < sides; ++i)
    b.Triangle(bottom, bottom + 1 + static_cast<uint32_t>(i),
               bottom + 1 + static_cast<uint32_t>((i + 1) % sides));
}

void MeshFactory::Capsule(Mesh& mesh, float aspect, int segments, int capRings) {
  segments = std::max(segments, 3);
  capRings = std::max(capRings, 1);
  if (!std::isfinite(aspect) || aspect <= 0.0f) aspect = 0.5f;
  // Cap height in unit y that comes out as round as the 0.5 radius once scaled to the aspect.
  const float capY = std::min(0.5f, kRadius * aspect);
  Builder b(mesh);

  // Rows from the top pole down: the top cap, then the bottom cap (the wall joins the two equators).
  struct Row {
    float y, ring, ny;  // height, radius of the ring, vertical part of the ellipsoid normal
  };
  Row rows[2 * 64 + 2];
  int rowCount = 0;
  capRings = std::min(capRings, 64);
  for (int cap = 0; cap < 2; ++cap) {
    float centre = cap == 0 ? 1.0f - capY : capY;
    for (int r = 0; r <= capRings; ++r) {
      // Polar angle from the top pole: 0..90 degrees on the top cap, 90..180 on the bottom one.
      float theta = (static_cast<float>(cap * capRings + r) / static_cast<float>(2 * capRings)) * kMeshPi;
      float s = std::sin(theta), c = std::cos(theta);
      // The gradient of x²/a² + (y - centre)²/b²: round again after the scale.
      rows[rowCount++] = {centre + capY * c, kRadius * s, c / capY * kRadius};
    }
  }

  uint32_t first = static_cast<uint32_t>(mesh.Vertices().size());
  for (int r = 0; r < rowCount; ++r) {
    for (int s = 0; s <= segments; ++s) {
      float phi = 2.0f * kMeshPi * static_cast<float>(s) / static_cast<float>(segments);
      Vector3 radial(std::cos(phi), 0.0f, std::sin(phi));
      Vector3 normal = Vector3(radial.x * (rows[r].ring > 0.0f ? rows[r].ring / kRadius : 0.0f), rows[r].ny,
                               radial.z * (rows[r].ring > 0.0f ? rows[r].ring / kRadius : 0.0f));
      if (rows[r].ring <= 1e-6f) normal = Vector3(0.0f, rows[r].ny > 0.0f ? 1.0f : -1.0f, 0.0f);
      b.Vertex(Vector3(radial.x * rows[r].ring, rows[r].y, radial.z * rows[r].ring), normal);
    }
  }
  const uint32_t stride = static_cast<uint32_t>(segments + 1);
  for (int r = 0; r + 1 < rowCount; ++r) {
    if (std::fabs(rows[r].y - rows[r + 1].y) < 1e-6f && std::fabs(rows[r].ring - rows[r + 1].ring) < 1e-6f)
      continue;  // the two equators meet when the caps fill the body
    for (int s = 0; s < segments; ++s) {
      uint32_t a = first + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(s);
      uint32_t c = a + stride;
      if (rows[r].ring <= 1e-6f) {
        b.Triangle(a, c, c + 1);
      } else if (rows[r + 1].ring <= 1e-6f) {
        b.Triangle(a, a + 1, c);
      } else {
        b.Quad(a, a + 1, c + 1, c);
      }
    }
  }
}

void MeshFactory::Sphere(Mesh& mesh, int rings, int segments) {
  rings = std::max(rings, 2);
  segments = std::max(segments, 3);
  Builder b(mesh);
  for (int r = 0; r <= rings; ++r) {
    float theta = kMeshPi * static_cast<float>(r) / static_cast<float>(rings);
    for (int s = 0; s <= segments; ++s) {
      float phi = 2.0f * kMeshPi * static_cast<float>(s) / static_cast<float>(segments);
      Vector3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
      if (r == 0 || r == rings) n = Vector3(0.0f, r == 0 ? 1.0f : -1.0f, 0.0f);
      b.Vertex(n * kRadius, n);
    }
  }
  const uint32_t stride = static_cast<uint32_t>(segments + 1);
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      uint32_t a = static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(s);
      uint32_t c = a + stride;
      if (r == 0) {
        b.Triangle(a, c, c + 1);
      } else if (r == rings - 1) {
        b.Triangle(a, a + 1, c);
      } else {
        b.Quad(a, a + 1, c + 1, c);
      }
    }
  }
}

void MeshFactory::Cube(Mesh& mesh) {
  Builder b(mesh);
  const Vector3 normals[6] = {Vector3::Right(), Vector3::Left(),    Vector3::Up(),
                              Vector3::Down(),  Vector3::Forward(), Vector3::Back()};
  for (const Vector3& n : normals) {
    // Two axes spanning the face.
    Vector3 u = std::fabs(n.y) > 0.5f ? Vector3::Right() : Vector3::Up();
    Vector3 v = Vector3::Cross(n, u);
    Vector3 c = n * kRadius;
    uint32_t i0 = b.Vertex(c + (-u - v) * kRadius, n);
    uint32_t i1 = b.Vertex(c + (u - v) * kRadius, n);
    uint32_t i2 = b.Vertex(c + (u + v) * kRadius, n);
    uint32_t i3 = b.Vertex(c + (-u + v) * kRadius, n);
    b.Quad(i0, i1, i2, i3);
  }
}

void MeshFactory::Quad(Mesh& mesh) {
  Builder b(mesh);
  uint32_t i0 = b.Vertex({-kRadius, 0.0f, -kRadius}, Vector3::Up());
  uint32_t i1 = b.Vertex({kRadius, 0.0f, -kRadius}, Vector3::Up());
  uint32_t i2 = b.Vertex({kRadius, 0.0f, kRadius}, Vector3::Up());
  uint32_t i3 = b.Vertex({-kRadius, 0.0f, kRadius}, Vector3::Up());
  b.Quad(i0, i1, i2, i3);
}

}  // namespace Engine
