/*
 * Checks the broad phase against a plain test of all pairs. Each layout builds a list of boxes
 * from a seeded generator, the slow loop gives the expected pairs, and FindPairs must return the
 * same set. One BroadPhase object serves all layouts, so memory left by a large layout is reused
 * by smaller ones.
 */
#include "engine/physics/BroadPhase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Engine::BroadPhase;
using Engine::Vector3;
using Box = BroadPhase::Box;
using Pairs = std::vector<std::pair<int, int>>;

// Pairs come out already sorted, since i and then j only rise, so the caller need not sort the
// expected list. Overlap alone decides whether touching or not-a-number boxes count.
Pairs BruteForce(const std::vector<Box>& boxes) {
  Pairs pairs;
  for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
    for (int j = i + 1; j < static_cast<int>(boxes.size()); ++j) {
      if (BroadPhase::Overlap(boxes[i], boxes[j])) pairs.emplace_back(i, j);
    }
  }
  return pairs;
}

Box Around(Vector3 center, Vector3 half) {
  return {center - half, center + half};
}

struct Layout {
  std::string name;
  std::function<std::vector<Box>(std::mt19937&)> make;
};

std::vector<Box> Crowd(std::mt19937& random, int count, float area, float minHalf, float maxHalf) {
  std::uniform_real_distribution<float> at(-area, area), half(minHalf, maxHalf), height(-1.0f, 1.0f);
  std::vector<Box> boxes;
  for (int i = 0; i < count; ++i) {
    const float h = half(random);
    // Braces fix the order of the random draws as x, height, z; function arguments would leave it
    // to the compiler.
    boxes.push_back(Around({at(random), height(random), at(random)}, {h, h * 2.0f, h}));
  }
  return boxes;
}

const Layout kLayouts[] = {
    {"dense crowd", [](std::mt19937& r) { return Crowd(r, 600, 10.0f, 0.15f, 0.5f); }},
    {"crowd among walls and floors",
     [](std::mt19937& r) {
       std::vector<Box> boxes = Crowd(r, 400, 12.0f, 0.1f, 0.4f);
       // Big boxes go in mid-list so that they pair with both lower and higher indices. The floor
       // spans 26 units under boxes less than 1 wide.
       boxes.insert(boxes.begin() + 100, Around({0.0f, -0.5f, 0.0f}, {13.0f, 0.5f, 13.0f}));
       boxes.insert(boxes.begin() + 250, Around({12.0f, 0.0f, 0.0f}, {0.2f, 3.0f, 13.0f}));
       boxes.push_back(Around({-5.0f, 0.0f, -5.0f}, {6.0f, 0.2f, 0.3f}));
       return boxes;
     }},
    {"faces and corners touching on a lattice",
     [](std::mt19937&) {
       std::vector<Box> boxes;
       for (int x = 0; x < 12; ++x) {
         for (int z = 0; z < 12; ++z) {
           // Whole numbers are exact in float, so neighbouring faces coincide precisely.
           const Vector3 low(static_cast<float>(x), 0.0f, static_cast<float>(z));
           boxes.push_back({low, low + Vector3(1.0f, 1.0f, 1.0f)});
         }
       }
       return boxes;
     }},
    {"everything in one place",
     [](std::mt19937&) {
       return std::vector<Box>(60, Box{{1.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 3.0f}});
     }},
    {"stacked apart in height",
     [](std::mt19937&) {
       std::vector<Box> boxes;
       for (int i = 0; i < 50; ++i) {
         // Boxes 1 tall at steps of 2 leave gaps of 1, although they all overlap in x and z.
         // Ignoring height would report 50 * 49 / 2 = 1225 false pairs.
         boxes.push_back(Around({0.1f * static_cast<float>(i % 3), 2.0f * static_cast<float>(i), 0.0f},
                                {0.5f, 0.5f, 0.5f}));
       }
       return boxes;
     }},
    {"two clusters far apart",
     [](std::mt19937& r) {
       std::vector<Box> boxes = Crowd(r, 200, 3.0f, 0.2f, 0.6f);
       for (Box& b : Crowd(r, 200, 3.0f, 0.2f, 0.6f)) {
         // At this distance floats are 0.0625 or more apart, so the sizes get rounded; both
         // methods see the same rounded boxes.
         boxes.push_back({b.min + Vector3(1.0e6f, 0.0f, -2.0e6f), b.max + Vector3(1.0e6f, 0.0f, -2.0e6f)});
       }
       return boxes;
     }},
    {"unbounded and not-a-number boxes",
     [](std::mt19937& r) {
       std::vector<Box> boxes = Crowd(r, 100, 5.0f, 0.2f, 0.6f);
       const float inf = std::numeric_limits<float>::infinity();
       boxes.insert(boxes.begin() + 10, Box{{-inf, -0.1f, -inf}, {inf, 0.1f, inf}});
       boxes.push_back(Box{{std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}});
       return boxes;
     }},
    {"one box",
     [](std::mt19937&) {
       return std::vector<Box>{Around({}, {1.0f, 1.0f, 1.0f})};
     }},
};

// The grid finds exactly the pairs a test of every pair finds, each once and in (lower, higher) order,
// whatever the boxes look like; a second call on the same object reuses its memory with the same result.
TEST(BroadPhaseTest, FindsExactlyTheOverlappingPairsOnce) {
  BroadPhase broadPhase;
  for (const Layout& layout : kLayouts) {
    SCOPED_TRACE(layout.name);
    // Seeding anew for each layout keeps its boxes independent of the layouts before it.
    std::mt19937 random(7);
    const std::vector<Box> boxes = layout.make(random);
    const Pairs expected = BruteForce(boxes);
    for (int call = 0; call < 2; ++call) {
      Pairs found{{-1, -1}};  // cleared by the call
      broadPhase.FindPairs(boxes, found);
      for (const auto& [i, j] : found) ASSERT_LT(i, j);
      // FindPairs may return pairs in any sequence; sorting also brings duplicates side by side
      // for adjacent_find.
      std::sort(found.begin(), found.end());
      EXPECT_EQ(std::adjacent_find(found.begin(), found.end()), found.end()) << "a pair twice";
      EXPECT_EQ(found, expected);
    }
  }
}

}  // namespace
