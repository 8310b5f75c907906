#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/math/Vector3.h"

namespace Engine {

// Finds the pairs of overlapping axis-aligned boxes (touching faces count) in time linear in the number
// of boxes when they are spread out: a uniform grid over x and z with cells about twice the median box,
// hashed so that a sparse world costs no more than a dense one. Boxes much larger than a cell are tested
// against every box instead. Keeps its memory between calls.
class BroadPhase {
 public:
  struct Box {
    Vector3 min, max;
  };

  // Every overlapping pair once, as (lower index, higher index), in no particular order; `pairs` is
  // cleared first.
  void FindPairs(const std::vector<Box>& boxes, std::vector<std::pair<int, int>>& pairs);

  static bool Overlap(const Box& a, const Box& b) {
    return !(b.min.x > a.max.x) && !(a.min.x > b.max.x) && !(b.min.y > a.max.y) && !(a.min.y > b.max.y) &&
           !(b.min.z > a.max.z) && !(a.min.z > b.max.z);
  }

 private:
  struct Span {
    int x0, z0, x1, z1;  // cells covered, inclusive
  };
  struct Entry {
    int box;
    int x, z;  // the cell
  };

  float CellSize(const std::vector<Box>& boxes, float rangeX, float rangeZ);

  std::vector<float> _sizes;
  std::vector<Span> _spans;
  std::vector<int> _large;
  std::vector<uint32_t> _bucketStart;
  std::vector<Entry> _entries;
};

}  // namespace Engine
