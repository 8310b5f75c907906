/*
 * Checks the generated meshes and the library that hands them out by name. A table of cases runs
 * through two parameterized tests: one compares sizes, the other walks the vertices and triangles
 * to check normals and winding. Plain tests then pin down particular shapes, such as the
 * platforms' rim and corners and the capsule's caps, and how capsules are shared between scales.
 * Each test builds its own mesh or library, so none depends on another having run.
 */
#include "engine/render/MeshFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/render/MeshLibrary.h"
#include "engine/scene3d/MeshNames.h"

namespace Engine {
namespace {

// One row of the table below. For the straight-sided platforms with n corners the expected sizes
// follow 10n + 2 vertices and 6n triangles: the hexagon gives 62 and 36. The 450 vertices of a
// capsule are 18 rows of 25, which means 8 cap rings and 24 segments.
struct MeshCase {
  std::string name;
  // The signature takes only the mesh, so a builder called with a further argument, such as the
  // capsule's aspect, is wrapped in a lambda.
  std::function<void(Mesh&)> build;
  size_t vertices;
  size_t triangles;
  Vector3 centre;  // a point inside the (convex, closed) shape
  // False skips the outward check on the normals: an open sheet like the quad has no inside to
  // point away from.
  bool closed;
};

class MeshFactoryTest : public ::testing::TestWithParam<MeshCase> {};

TEST_P(MeshFactoryTest, HasTheExpectedSize) {
  Mesh mesh;
  GetParam().build(mesh);
  EXPECT_EQ(mesh.VertexCount(), GetParam().vertices);
  EXPECT_EQ(mesh.TriangleCount(), GetParam().triangles);
  EXPECT_EQ(mesh.Normals().size(), mesh.VertexCount());
  EXPECT_EQ(mesh.Indices().size() % 3, 0u);
  EXPECT_GT(mesh.Version(), 0u);
}

// The GL side culls back faces with clockwise fronts: every triangle must be clockwise seen from the
// side its normals face, and the normals of a closed convex shape must point away from its inside.
TEST_P(MeshFactoryTest, TrianglesAndNormalsFaceOutwards) {
  Mesh mesh;
  GetParam().build(mesh);
  const auto& v = mesh.Vertices();
  const auto& n = mesh.Normals();
  const auto& idx = mesh.Indices();
  for (size_t i = 0; i < v.size(); ++i) {
    EXPECT_NEAR(n[i].Magnitude(), 1.0f, 1e-4f) << "normal " << i;
    if (GetParam().closed) {
      EXPECT_GT(Vector3::Dot(n[i], v[i] - GetParam().centre), 0.0f) << "vertex " << i << " " << v[i];
    }
  }
  for (size_t t = 0; t < idx.size(); t += 3) {
    // Fatal checks, because the indices are used on the vectors right after: a bad one must end
    // the test before it reads out of range.
    ASSERT_LT(idx[t], v.size());
    ASSERT_LT(idx[t + 1], v.size());
    ASSERT_LT(idx[t + 2], v.size());
    // The cross product is perpendicular to the triangle and its direction follows the index
    // order, so swapping two indices flips it. Its length is twice the area, so zero means the
    // corners coincide or lie on one line.
    Vector3 face = Vector3::Cross(v[idx[t + 1]] - v[idx[t]], v[idx[t + 2]] - v[idx[t]]);
    ASSERT_GT(face.SqrMagnitude(), 0.0f) << "degenerate triangle " << t / 3;
    // On curved surfaces the three corner normals differ, so their sum stands for the side the
    // triangle faces. Only the sign of the dot product counts, so the sum needs no normalizing.
    Vector3 shading = n[idx[t]] + n[idx[t + 1]] + n[idx[t + 2]];
    EXPECT_GT(Vector3::Dot(face, shading), 0.0f) << "triangle " << t / 3 << " winds the wrong way";
  }
}

// Capsule rows: 2 * (capRings + 1) rows of segments + 1 vertices; the rows meet at the equator when
// the caps fill the body (aspect 1), which drops the wall's quads.
INSTANTIATE_TEST_SUITE_P(
    BuiltIn, MeshFactoryTest,
    ::testing::Values(
        MeshCase{"Circle", MeshFactory::PlatformCircle, 386, 384, {0, 0.5f, 0}, true},
        MeshCase{"Square", MeshFactory::PlatformSquare, 42, 24, {0, 0.5f, 0}, true},
        MeshCase{"Hexagon", MeshFactory::PlatformHexagon, 62, 36, {0, 0.5f, 0}, true},
        MeshCase{"Triangle", MeshFactory::PlatformTriangle, 32, 18, {0, 0.5f, 0}, true},
        MeshCase{"Sphere", [](Mesh& m) { MeshFactory::Sphere(m); }, 425, 720, {}, true},
        MeshCase{"Capsule", [](Mesh& m) { MeshFactory::Capsule(m, 0.5f); }, 450, 768, {0, 0.5f, 0}, true},
        MeshCase{
            "RoundCapsule", [](Mesh& m) { MeshFactory::Capsule(m, 1.0f); }, 450, 720, {0, 0.5f, 0}, true},
        MeshCase{"Cube", MeshFactory::Cube, 24, 12, {}, true},
        MeshCase{"Quad", MeshFactory::Quad, 4, 2, {}, false}),
    [](const ::testing::TestParamInfo<MeshCase>& info) { return info.param.name; });

TEST(MeshFactory, PlatformsSpanTheUnitPrismWithABevelledRim) {
  Mesh mesh;
  MeshFactory::PlatformHexagon(mesh);
  float maxRadius = 0.0f, topRadius = 0.0f, minY = 1e9f, maxY = -1e9f;
  bool rimRing = false;
  for (const Vector3& p : mesh.Vertices()) {
    // Distance from the vertical axis; height plays no part in it.
    float r = std::sqrt(p.x * p.x + p.z * p.z);
    maxRadius = std::max(maxRadius, r);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
    if (std::fabs(p.y - 1.0f) < 1e-6f) topRadius = std::max(topRadius, r);
    // Looks for the lower edge of the bevel: a vertex one bevel height below the top that still
    // has the full radius of 0.5.
    if (std::fabs(p.y - (1.0f - MeshFactory::BevelHeight)) < 1e-6f && std::fabs(r - 0.5f) < 1e-5f)
      rimRing = true;
  }
  EXPECT_NEAR(maxRadius, 0.5f, 1e-5f);
  EXPECT_NEAR(minY, 0.0f, 1e-6f);
  EXPECT_NEAR(maxY, 1.0f, 1e-6f);
  EXPECT_LT(topRadius, 0.5f - MeshFactory::BevelInset * 0.5f);  // the top is inset: the rim slopes
  EXPECT_TRUE(rimRing);
}

// The level geometry puts a corner on +z (the square is axis-aligned); the meshes must match it.
TEST(MeshFactory, PlatformCornersMatchTheLevelOutline) {
  auto hasCornerAt = [](const Mesh& mesh, Vector3 corner) {
    for (const Vector3& p : mesh.Vertices())
      if ((p - corner).Magnitude() < 1e-5f) return true;
    return false;
  };
  Mesh triangle, square;
  MeshFactory::PlatformTriangle(triangle);
  MeshFactory::PlatformSquare(square);
  EXPECT_TRUE(hasCornerAt(triangle, {0.0f, 0.0f, 0.5f}));
  // The square's corners lie 0.5 from the axis on the diagonals, so each coordinate is 0.5 /
  // sqrt(2), about 0.354.
  const float h = 0.5f / std::sqrt(2.0f);
  EXPECT_TRUE(hasCornerAt(square, {h, 0.0f, h}));
  EXPECT_TRUE(hasCornerAt(square, {-h, 0.0f, -h}));
}

// Scaled to the aspect it was made for, the capsule's caps are half spheres of the body's radius.
TEST(MeshFactory, CapsuleCapsComeOutRoundOnceScaled) {
  // The aspect is 0.4 and the scaled radius 0.4, so the cap centres sit at heights 1.6 and 0.4.
  const float width = 0.8f, height = 2.0f;
  Mesh mesh;
  MeshFactory::Capsule(mesh, width / height);
  const Vector3 scale(width, height, width);
  const float radius = width * 0.5f;
  int checked = 0;
  for (size_t i = 0; i < mesh.VertexCount(); ++i) {
    Vector3 p = Vector3::Scale(mesh.Vertices()[i], scale);
    if (p.y > height - radius + 1e-4f) {
      Vector3 centre(0.0f, height - radius, 0.0f);
      EXPECT_NEAR((p - centre).Magnitude(), radius, 1e-4f);
      ++checked;
    } else if (p.y < radius - 1e-4f) {
      EXPECT_NEAR((p - Vector3(0.0f, radius, 0.0f)).Magnitude(), radius, 1e-4f);
      ++checked;
    }
  }
  // Guards against an empty pass: if no vertex fell inside either cap, the loop would have
  // compared nothing.
  EXPECT_GT(checked, 100);
}

TEST(MeshLibrary, KnowsEveryBuiltInNameAndNothingElse) {
  MeshLibrary library;
  for (std::string_view name : {MeshNames::PlatformCircle, MeshNames::PlatformSquare,
                                MeshNames::PlatformHexagon, MeshNames::PlatformTriangle, MeshNames::Capsule,
                                MeshNames::Sphere, MeshNames::Cube, MeshNames::Quad}) {
    // The result points at the library's shared pointer and is null for an unknown name, so it is
    // checked before being dereferenced.
    const std::shared_ptr<Mesh>* mesh = library.Find(name);
    ASSERT_NE(mesh, nullptr) << name;
    EXPECT_GT((*mesh)->TriangleCount(), 0u) << name;
  }
  EXPECT_EQ(library.Find("Teapot"), nullptr);
  EXPECT_EQ(library.Find(""), nullptr);
  EXPECT_TRUE(MeshLibrary::IsPlatform(MeshNames::PlatformTriangle));
  EXPECT_FALSE(MeshLibrary::IsPlatform(MeshNames::Capsule));
}

// The aspect is width over height: 0.5 and 0.506 must share a mesh, while 1 gets another. The
// pointers are dereferenced only after all five lookups, so entries must stay in place while later
// ones are added.
TEST(MeshLibrary, CapsulesAreSharedPerRoundedAspect) {
  MeshLibrary library;
  const auto* thin = library.Find(MeshNames::Capsule, {0.8f, 1.6f, 0.8f});
  const auto* same = library.Find(MeshNames::Capsule, {0.81f, 1.6f, 0.81f});
  const auto* wide = library.Find(MeshNames::Capsule, {1.6f, 1.6f, 1.6f});
  // Three times as wide as high, yet it must get the mesh of aspect 1.
  const auto* wider = library.Find(MeshNames::Capsule, {3.0f, 1.0f, 3.0f});
  // A height of zero leaves no finite aspect; the lookup must still return a mesh with triangles.
  const auto* flat = library.Find(MeshNames::Capsule, {1.0f, 0.0f, 1.0f});
  EXPECT_EQ(thin->get(), same->get());
  EXPECT_NE(thin->get(), wide->get());
  EXPECT_EQ(wide->get(), wider->get());
  ASSERT_NE(flat, nullptr);
  EXPECT_GT((*flat)->TriangleCount(), 0u);
}

}  // namespace
}  // namespace Engine
