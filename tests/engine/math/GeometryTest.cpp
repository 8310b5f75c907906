/*
 * Checks rectangles, rays, planes and boxes against values worked out by hand. Where a shape is
 * changed in steps, the later expectations build on the earlier calls, so their order matters. Ray
 * queries return an optional distance that is empty on a miss, and their tables compare presence
 * first and the distance afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/math/Bounds.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "tests/engine/math/MathTestHelpers.h"

namespace Engine {
namespace {

using testing::Near;

TEST(RectTest, EdgesCentreAndContainment) {
  // The arguments are x, y, width and height, so the far edges lie at 1 + 4 = 5 and 2 + 6 = 8.
  Rect r{1, 2, 4, 6};
  EXPECT_EQ(r.XMin(), 1.0f);
  EXPECT_EQ(r.YMin(), 2.0f);
  EXPECT_EQ(r.XMax(), 5.0f);
  EXPECT_EQ(r.YMax(), 8.0f);
  EXPECT_TRUE(Near(r.Center(), {3, 5}));
  EXPECT_TRUE(Near(r.Size(), {4, 6}));
  EXPECT_TRUE(Near(r.Min(), {1, 2}));
  EXPECT_TRUE(Near(r.Max(), {5, 8}));
  EXPECT_EQ(Rect::MinMaxRect(1, 2, 5, 8), r);

  struct Case {
    Vector2 p;
    bool inside;
  };
  const Case cases[] = {
      {{1, 2}, true},                                              // min corner included
      {{3, 5}, true},  {{4.999f, 7.999f}, true}, {{5, 5}, false},  // max edges excluded
      {{3, 8}, false}, {{0.999f, 5}, false},     {{3, 1.999f}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(r.Contains(c.p), c.inside) << c.p;

  // Covers the same area as r, but from the opposite corner with negative sizes. Its minimum
  // exceeds its maximum, so the plain test finds nothing inside; passing true accepts such
  // rectangles.
  Rect inverted{5, 8, -4, -6};
  EXPECT_FALSE(inverted.Contains({3, 5}));
  EXPECT_TRUE(inverted.Contains({3, 5}, true));
}

TEST(RectTest, OverlapsAndEdgeSetters) {
  Rect r{0, 0, 2, 2};
  EXPECT_TRUE(r.Overlaps({1, 1, 2, 2}));
  EXPECT_FALSE(r.Overlaps({2, 0, 2, 2}));  // touching edges do not overlap
  EXPECT_FALSE(r.Overlaps({-3, -3, 1, 1}));
  // With inversion allowed, the second rectangle spans 1 to 2 on both axes and lies within r.
  EXPECT_TRUE(r.Overlaps({2, 2, -1, -1}, true));
  EXPECT_FALSE(r.Overlaps({2, 2, -1, -1}));

  Rect s{0, 0, 2, 2};
  s.SetXMin(1);  // keeps the right edge
  EXPECT_EQ(s, Rect(1, 0, 1, 2));
  // Moves the top edge and keeps y at 0, so the height grows from 2 to 5.
  s.SetYMax(5);
  EXPECT_EQ(s, Rect(1, 0, 1, 5));
  s.SetCenter({0, 0});
  EXPECT_TRUE(Near(s.Center(), {0, 0}));
  EXPECT_TRUE(Near(Rect::NormalizedToPoint({0, 0, 10, 20}, {0.5f, 0.25f}), {5, 5}));
  // The y value 40 / 20 would be 2 and is clamped to 1.
  EXPECT_TRUE(Near(Rect::PointToNormalized({0, 0, 10, 20}, {5, 40}), {0.5f, 1}));
}

TEST(RayTest, DirectionIsNormalized) {
  Ray ray({1, 2, 3}, {0, 0, 10});
  EXPECT_TRUE(Near(ray.Direction(), Vector3::Forward()));
  // The direction of length 10 was normalised, so the argument is a true distance: z is 3 + 2.5 =
  // 5.5.
  EXPECT_TRUE(Near(ray.GetPoint(2.5f), {1, 2, 5.5f}));
  ray.SetDirection({3, 0, 4});
  EXPECT_TRUE(Near(ray.Direction(), {0.6f, 0, 0.8f}));
  // A zero vector has no length to divide by, and the points on such a ray must still be finite.
  Ray zero({0, 0, 0}, {0, 0, 0});
  EXPECT_TRUE(zero.GetPoint(5).IsFinite());
}

TEST(PlaneTest, DistancesAndClosestPoint) {
  Plane ground(Vector3::Up(), Vector3{0, 2, 0});
  // The plane satisfies dot(normal, p) + distance = 0, so passing through y = 2 gives -2. A point
  // at y = 7 is then 7 - 2 = 5 away, and one below the plane gets a negative distance.
  EXPECT_NEAR(ground.Distance(), -2.0f, 1e-6f);
  EXPECT_NEAR(ground.GetDistanceToPoint({5, 7, -1}), 5.0f, 1e-5f);
  EXPECT_NEAR(ground.GetDistanceToPoint({5, 0, -1}), -2.0f, 1e-5f);
  EXPECT_TRUE(ground.GetSide({0, 3, 0}));
  EXPECT_FALSE(ground.GetSide({0, 1, 0}));
  EXPECT_TRUE(ground.SameSide({0, 3, 0}, {9, 9, 9}));
  EXPECT_TRUE(Near(ground.ClosestPointOnPlane({5, 7, -1}), {5, 2, -1}));
  EXPECT_TRUE(Near(Plane({0, 10, 0}, 1.0f).Normal(), Vector3::Up()));
  // Flipping negates both the normal and the distance, so the point at y = 3 goes from 1 to -1.
  EXPECT_NEAR(ground.Flipped().GetDistanceToPoint({0, 3, 0}), -1.0f, 1e-6f);

  // Clockwise points seen from the camera (looking down +Z) face the camera.
  Plane facing(Vector3{0, 0, 0}, Vector3{0, 1, 0}, Vector3{1, 0, 0});
  // The edges from the first point are (0, 1, 0) and (1, 0, 0), and their cross product is (0, 0,
  // -1).
  EXPECT_TRUE(Near(facing.Normal(), Vector3::Back()));
}

TEST(PlaneTest, Raycast) {
  Plane ground(Vector3::Up(), Vector3::Zero());
  struct Case {
    const char* what;
    Ray ray;
    std::optional<float> distance;
  };
  // The slanted direction has length 5 and is normalised to (0, -0.6, 0.8), so dropping 3 units
  // takes a distance of 5. The plane can be hit from either side, but a ray starting on it counts
  // as a miss.
  const Case cases[] = {
      {"straight down", Ray({0, 5, 0}, Vector3::Down()), 5.0f},
      {"slanted", Ray({0, 3, 0}, {0, -3, 4}), 5.0f},
      {"from below, up", Ray({1, -2, 1}, Vector3::Up()), 2.0f},
      {"pointing away", Ray({0, 5, 0}, Vector3::Up()), std::nullopt},
      {"parallel", Ray({0, 5, 0}, Vector3::Forward()), std::nullopt},
      {"starting on the plane", Ray({0, 0, 0}, Vector3::Down()), std::nullopt},
      {"zero direction", Ray({0, 5, 0}, Vector3::Zero()), std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<float> hit = ground.Raycast(c.ray);
    // Must stop the test on a mismatch, since the lines below dereference both optionals.
    ASSERT_EQ(hit.has_value(), c.distance.has_value()) << c.what;
    if (hit) {
      EXPECT_NEAR(*hit, *c.distance, 1e-5f) << c.what;
    }
  }
}

TEST(BoundsTest, ContainsEncapsulateIntersect) {
  // Takes a centre and half sizes, so y runs from 1 - 2 = -1 to 1 + 2 = 3. FromCenterSize takes
  // the full size instead, hence {2, 4, 6} for the same box.
  Bounds b{{1, 1, 1}, {1, 2, 3}};
  EXPECT_TRUE(Near(b.Min(), {0, -1, -2}));
  EXPECT_TRUE(Near(b.Max(), {2, 3, 4}));
  EXPECT_TRUE(Near(b.Size(), {2, 4, 6}));
  EXPECT_EQ(Bounds::FromCenterSize({1, 1, 1}, {2, 4, 6}), b);
  EXPECT_EQ(Bounds::FromMinMax({0, -1, -2}, {2, 3, 4}), b);

  EXPECT_TRUE(b.Contains({2, 3, 4}));  // faces included
  EXPECT_TRUE(b.Contains({1, 1, 1}));
  EXPECT_FALSE(b.Contains({2.01f, 0, 0}));

  Bounds other{{3, 1, 1}, {1, 1, 1}};
  EXPECT_TRUE(b.Intersects(other));  // touching at x = 2
  EXPECT_FALSE(b.Intersects({{3.5f, 1, 1}, {1, 1, 1}}));

  // Starts as a single point at the origin, which stays inside as the box grows.
  Bounds grow{{0, 0, 0}, {0, 0, 0}};
  grow.Encapsulate(Vector3{2, -2, 1});
  EXPECT_TRUE(Near(grow.Min(), {0, -2, 0}));
  EXPECT_TRUE(Near(grow.Max(), {2, 0, 1}));
  grow.Encapsulate(Bounds{{5, 0, 0}, {1, 1, 1}});
  EXPECT_TRUE(Near(grow.Max(), {6, 1, 1}));
  // The amount is added to the full size, so each face moves out by half of it: the maximum x goes
  // from 6 to 7.
  grow.Expand(2.0f);
  EXPECT_TRUE(Near(grow.Max(), {7, 2, 2}));

  EXPECT_TRUE(Near(b.ClosestPoint({10, 1, 1}), {2, 1, 1}));
  // The distance is squared: the nearest face is at x = 2, and (5 - 2)² = 9.
  EXPECT_NEAR(b.SqrDistance({5, 1, 1}), 9.0f, 1e-5f);
}

TEST(BoundsTest, IntersectRay) {
  Bounds box{{0, 0, 5}, {1, 1, 1}};
  struct Case {
    const char* what;
    Ray ray;
    std::optional<float> distance;
  };
  // The box spans z from 4 to 6, so the head-on ray enters at 4. A ray starting inside reports 0
  // and not the distance to the exit. The last ray runs from x = -2 to the face at x = -1, a
  // distance of 1.
  const Case cases[] = {
      {"head on", Ray({0, 0, 0}, Vector3::Forward()), 4.0f},
      {"from inside", Ray({0, 0, 5}, Vector3::Forward()), 0.0f},
      {"miss beside", Ray({3, 0, 0}, Vector3::Forward()), std::nullopt},
      {"pointing away", Ray({0, 0, 0}, Vector3::Back()), std::nullopt},
      {"diagonal", Ray({-2, 0, 5}, Vector3::Right()), 1.0f},
  };
  for (const Case& c : cases) {
    std::optional<float> hit = box.IntersectRay(c.ray);
    ASSERT_EQ(hit.has_value(), c.distance.has_value()) << c.what;
    if (hit) {
      EXPECT_NEAR(*hit, *c.distance, 1e-5f) << c.what;
    }
  }
}

}  // namespace
}  // namespace Engine
