/*
 * Checks the mesh that a tube generator wraps around a spline: rings of vertices across the curve,
 * joined by triangles that face outwards. The part covered runs from the start to the clip value,
 * and the mesh is built in the space of the tube's own object. Rebuild() does work only when the
 * spline, a setting or the relative placement has changed, and its result and the mesh version
 * both show whether it did.
 */
#include "engine/spline/TubeGenerator.h"

#include <cmath>

#include "engine/scene3d/MeshFilter.h"
#include "tests/engine/spline/SplineTestSupport.h"

namespace Engine {
namespace {

using Engine::testing::Near;
using SplineTest::SplineFixture;

class TubeGeneratorTest : public SplineFixture {
 protected:
  TubeGenerator& MakeTube(SplineComputer& spline) {
    // With a filter already on the object, the tube hands its mesh over without waiting for a
    // frame.
    spline.gameObject().AddComponent<MeshFilter>();
    TubeGenerator& tube = spline.gameObject().AddComponent<TubeGenerator>();
    tube.SetRadius(0.07f);
    tube.SetSides(8);
    tube.SetSegments(10);
    return tube;
  }
  // The centre of ring r: the mean of its vertices.
  static Vector3 RingCentre(const Mesh& mesh, int sides, int ring) {
    Vector3 sum;
    // Vertices lie ring after ring, so ring 5 of an 8-sided tube starts at vertex 40.
    for (int j = 0; j < sides; ++j) sum += mesh.Vertices()[ring * sides + j];
    return sum / static_cast<float>(sides);
  }
};

TEST_F(TubeGeneratorTest, CoversTheFractionWithAFixedVertexCount) {
  SplineComputer& arm = MakeSpline({{0, 0, 0}, {0.5f, 0, 1}, {0, 0, 2}});
  TubeGenerator& tube = MakeTube(arm);
  // This reference is kept through all the rebuilds, so it relies on the tube refilling one mesh
  // instead of making a new one.
  const Mesh& mesh = *tube.SharedMesh();
  for (float clip : {1.0f, 0.5f, 0.25f}) {
    SCOPED_TRACE(clip);
    tube.SetClipTo(clip);
    ASSERT_TRUE(tube.Rebuild());
    // 10 segments have 11 rings of 8 vertices, which is 88. The 80 faces between them take two
    // triangles each, so 480 indices. A smaller clip moves the rings closer together and leaves
    // these counts alone.
    EXPECT_EQ(mesh.VertexCount(), 11u * 8u);
    EXPECT_EQ(mesh.Normals().size(), mesh.VertexCount());
    EXPECT_EQ(mesh.Indices().size(), 10u * 8u * 6u);
    EXPECT_TRUE(Near(RingCentre(mesh, 8, 0), arm.EvaluateLocal(0.0f).position, 1e-4f));
    EXPECT_TRUE(Near(RingCentre(mesh, 8, 10), arm.EvaluateLocal(clip).position, 1e-4f));
    // Ring 5 of 10 is halfway through the covered part, so with a clip of 0.5 it sits at percent
    // 0.25.
    EXPECT_TRUE(Near(RingCentre(mesh, 8, 5), arm.EvaluateLocal(clip * 0.5f).position, 1e-4f));
  }
}

TEST_F(TubeGeneratorTest, NothingCoveredIsAnEmptyMesh) {
  SplineComputer& arm = MakeSpline({{0, 0, 0}, {0, 0, 2}});
  TubeGenerator& tube = MakeTube(arm);
  tube.SetClipTo(0.0f);
  tube.Rebuild();
  EXPECT_EQ(tube.SharedMesh()->VertexCount(), 0u);
  EXPECT_EQ(tube.SharedMesh()->Indices().size(), 0u);
  // An arm not yet stretched has no length either.
  tube.SetClipTo(1.0f);
  // Puts the end on the start, so the length is zero although the clip covers everything.
  arm.SetPointPosition(1, {0, 0, 0});
  tube.Rebuild();
  EXPECT_EQ(tube.SharedMesh()->VertexCount(), 0u);
}

TEST_F(TubeGeneratorTest, RingsAreCirclesOfTheRadiusFacingOutwards) {
  SplineComputer& arm = MakeSpline({{0, 0, 0}, {1, 0, 1}, {0, 0.5f, 2}});
  TubeGenerator& tube = MakeTube(arm);
  tube.Rebuild();
  const Mesh& mesh = *tube.SharedMesh();
  for (int ring = 0; ring <= 10; ++ring) {
    SplineSample s = arm.EvaluateLocal(ring / 10.0f);
    for (int j = 0; j < 8; ++j) {
      Vector3 offset = mesh.Vertices()[ring * 8 + j] - s.position;
      EXPECT_NEAR(offset.Magnitude(), 0.07f, 1e-5f);
      EXPECT_NEAR(Vector3::Dot(offset, s.direction), 0.0f, 1e-5f) << "ring across the curve";
      // The offset runs from the curve to the vertex and is one radius long, so dividing by the
      // radius gives the unit normal.
      EXPECT_TRUE(Near(mesh.Normals()[ring * 8 + j], offset / 0.07f, 1e-4f));
    }
  }
  // Clockwise seen from outside: each face's normal points the way its vertex normals do.
  const auto& v = mesh.Vertices();
  const auto& idx = mesh.Indices();
  for (size_t t = 0; t < idx.size(); t += 3) {
    // The order of the indices decides the sign of this cross product, and swapping two of them
    // would flip it. Only the sign is tested, so the sum of the three normals need not be scaled.
    Vector3 face = Vector3::Cross(v[idx[t + 1]] - v[idx[t]], v[idx[t + 2]] - v[idx[t]]);
    Vector3 outward = mesh.Normals()[idx[t]] + mesh.Normals()[idx[t + 1]] + mesh.Normals()[idx[t + 2]];
    EXPECT_GT(Vector3::Dot(face, outward), 0.0f) << "triangle " << t / 3;
  }
}

TEST_F(TubeGeneratorTest, RebuildsOnlyWhenSomethingChanged) {
  SplineComputer& arm = MakeSpline({{0, 0, 0}, {0, 0, 2}});
  TubeGenerator& tube = MakeTube(arm);
  EXPECT_EQ(arm.GetComponent<MeshFilter>()->SharedMesh(), tube.SharedMesh()) << "handed to the filter";
  Step();
  // Taken once the first frame has built the tube. A further frame and a direct Rebuild() with
  // nothing changed must both leave it as it is.
  uint64_t version = tube.SharedMesh()->Version();
  Step();
  EXPECT_FALSE(tube.Rebuild());
  EXPECT_EQ(tube.SharedMesh()->Version(), version);
  tube.SetRadius(0.2f);
  Step();
  EXPECT_GT(tube.SharedMesh()->Version(), version);
  version = tube.SharedMesh()->Version();
  arm.SetPointPosition(1, {0, 0, 3});
  EXPECT_TRUE(tube.Rebuild());
  EXPECT_TRUE(Near(RingCentre(*tube.SharedMesh(), 8, 10), {0, 0, 3}, 1e-4f));
}

// A tube on its own object is built in that object's space.
TEST_F(TubeGeneratorTest, TubeOnAnotherObjectUsesItsOwnSpace) {
  SplineComputer& arm = MakeSpline({{0, 0, 0}, {0, 0, 2}}, {0, 0, 5});
  GameObject& other = context.scene().CreateGameObject("Tube");
  other.transform().SetPosition({1, 0, 0});
  TubeGenerator& tube = other.AddComponent<TubeGenerator>(&arm);
  tube.SetSides(4);
  tube.SetSegments(2);
  tube.Rebuild();
  // The arm ends at world (0, 0, 5) + (0, 0, 2) = (0, 0, 7). Seen from the tube's object at (1, 0,
  // 0) that is (-1, 0, 7).
  EXPECT_TRUE(Near(RingCentre(*tube.SharedMesh(), 4, 2), {-1, 0, 7}, 1e-4f));
  other.transform().SetPosition({2, 0, 0});
  EXPECT_TRUE(tube.Rebuild()) << "moving either object moves the tube relative to it";
  EXPECT_TRUE(Near(RingCentre(*tube.SharedMesh(), 4, 2), {-2, 0, 7}, 1e-4f));
}

}  // namespace
}  // namespace Engine
