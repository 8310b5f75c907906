#include "engine/render/ImageGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace Engine {
namespace {

float Area(const std::vector<ImageGeometry::Point>& t) {
  float area = 0.0f;
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    Vector2 a = t[i].position, b = t[i + 1].position, c = t[i + 2].position;
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

struct FillCase {
  std::string name;
  FillMethod method;
  int origin;
  bool clockwise;
  float amount;
  float area;  // fraction of the rectangle
  // Where the shown part lies, relative to the centre: -1 below/left, +1 above/right, 0 anywhere.
  int side_x;
  int side_y;
};

class ImageFillTest : public ::testing::TestWithParam<FillCase> {};

// A square, where the wedges at multiples of 45 degrees have areas proportional to their angles.
TEST_P(ImageFillTest, CoversTheFilledPart) {
  const FillCase& c = GetParam();
  const Rect rect(-50.0f, -50.0f, 100.0f, 100.0f);
  std::vector<ImageGeometry::Point> t;
  ImageGeometry::Build(rect, {ImageType::Filled, c.method, c.origin, c.clockwise, c.amount}, t);
  EXPECT_NEAR(Area(t) / (rect.width * rect.height), c.area, 1e-4f);
  for (const ImageGeometry::Point& p : t) {
    EXPECT_GE(p.position.x, rect.XMin() - 1e-3f);
    EXPECT_LE(p.position.x, rect.XMax() + 1e-3f);
    EXPECT_GE(p.position.y, rect.YMin() - 1e-3f);
    EXPECT_LE(p.position.y, rect.YMax() + 1e-3f);
    // The sprite does not move with the fill: uv is the point's place in the whole rectangle.
    EXPECT_NEAR(p.uv.x, (p.position.x - rect.x) / rect.width, 1e-5f);
    EXPECT_NEAR(p.uv.y, (p.position.y - rect.y) / rect.height, 1e-5f);
    if (c.side_x != 0) {
      EXPECT_LE(p.position.x * static_cast<float>(c.side_x), 0.1f) << p.position;
    }
    if (c.side_y != 0) {
      EXPECT_LE(p.position.y * static_cast<float>(c.side_y), 0.1f) << p.position;
    }
  }
}

// side_* say which half holds nothing: +1 means x (or y) stays at or below the centre.
INSTANTIATE_TEST_SUITE_P(
    Fills, ImageFillTest,
    ::testing::Values(FillCase{"HorizontalLeft", FillMethod::Horizontal, 0, true, 0.3f, 0.3f, 0, 0},
                      FillCase{"HorizontalRightHalf", FillMethod::Horizontal, 1, true, 0.5f, 0.5f, -1, 0},
                      FillCase{"VerticalBottomHalf", FillMethod::Vertical, 0, true, 0.5f, 0.5f, 0, 1},
                      FillCase{"VerticalTopHalf", FillMethod::Vertical, 1, true, 0.5f, 0.5f, 0, -1},
                      FillCase{"Radial360Quarter", FillMethod::Radial360, 0, true, 0.25f, 0.25f, 1, 1},
                      FillCase{"Radial360QuarterCounter", FillMethod::Radial360, 0, false, 0.25f, 0.25f, -1,
                               1},
                      FillCase{"Radial360Eighth", FillMethod::Radial360, 2, true, 0.125f, 0.125f, -1, -1},
                      FillCase{"Radial360Half", FillMethod::Radial360, 0, true, 0.5f, 0.5f, 1, 0},
                      FillCase{"Radial360ThreeQuarters", FillMethod::Radial360, 3, true, 0.75f, 0.75f, 0, 0},
                      FillCase{"Radial180Half", FillMethod::Radial180, 0, true, 0.5f, 0.5f, 1, 0},
                      FillCase{"Radial180Full", FillMethod::Radial180, 1, false, 0.999999f, 1.0f, 0, 0},
                      FillCase{"Radial90Half", FillMethod::Radial90, 0, true, 0.5f, 0.5f, 0, 0},
                      FillCase{"Radial90HalfFromTopRight", FillMethod::Radial90, 2, true, 0.5f, 0.5f, 0, 0},
                      FillCase{"Empty", FillMethod::Radial360, 0, true, 0.0f, 0.0f, 0, 0},
                      FillCase{"Full", FillMethod::Radial90, 0, true, 1.0f, 1.0f, 0, 0}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return info.param.name; });

TEST(ImageGeometry, UnfilledImagesCoverTheirRectangleWhateverTheAmount) {
  std::vector<ImageGeometry::Point> t;
  ImageGeometry::Build(Rect(10, 20, 30, 40), {ImageType::Simple, FillMethod::Horizontal, 0, true, 0.2f}, t);
  EXPECT_EQ(t.size(), 6u);
  EXPECT_NEAR(Area(t), 1200.0f, 1e-3f);
}

TEST(ImageGeometry, EmptyRectanglesGiveNothing) {
  std::vector<ImageGeometry::Point> t{{}, {}, {}};
  ImageGeometry::Build(Rect(0, 0, 0, 10), {}, t);
  EXPECT_TRUE(t.empty());
  ImageGeometry::Build(Rect(0, 0, NAN, 10), {}, t);
  EXPECT_TRUE(t.empty());
}

TEST(ImageGeometry, HorizontalFillOfAWideRectangleKeepsItsHeight) {
  std::vector<ImageGeometry::Point> t;
  ImageGeometry::Build(Rect(0, 0, 200, 20), {ImageType::Filled, FillMethod::Horizontal, 0, true, 0.25f}, t);
  float maxX = 0.0f, maxY = 0.0f;
  for (const auto& p : t) {
    maxX = std::max(maxX, p.position.x);
    maxY = std::max(maxY, p.position.y);
  }
  EXPECT_FLOAT_EQ(maxX, 50.0f);
  EXPECT_FLOAT_EQ(maxY, 20.0f);
}

// Radial fills sweep angles, not areas: on a wide rectangle an eighth of a turn from the bottom
// covers far less than an eighth of the area.
TEST(ImageGeometry, RadialFillOfAWideRectangleFollowsTheAngle) {
  std::vector<ImageGeometry::Point> t;
  ImageGeometry::Build(Rect(-100, -10, 200, 20), {ImageType::Filled, FillMethod::Radial360, 0, true, 0.125f},
                       t);
  // 45 degrees from straight down: the triangle (centre, bottom middle, (-10, -10)).
  EXPECT_NEAR(Area(t), 50.0f, 1e-2f);
}

}  // namespace
}  // namespace Engine
