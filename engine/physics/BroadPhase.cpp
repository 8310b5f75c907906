#include "engine/physics/BroadPhase.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

namespace {

// A box spanning this many cells or more along x or z (or one that is not finite) is tested against
// every box instead.
constexpr int kLargeSpan = 5;
// Cells along an axis at most, so that cell indices stay small integers in any world.
constexpr float kMaxCellsPerAxis = 1 << 20;

bool Finite(const BroadPhase::Box& b) {
  return std::isfinite(b.min.x) && std::isfinite(b.min.z) && std::isfinite(b.max.x) && std::isfinite(b.max.z);
}

uint32_t Hash(int x, int z) {
  return static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(z) * 0x85EBCA77u;
}

}  // namespace

float BroadPhase::CellSize(const std::vector<Box>& boxes, float rangeX, float rangeZ) {
  _sizes.clear();
  for (const Box& b : boxes) {
    if (Finite(b)) _sizes.push_back(std::max(b.max.x - b.min.x, b.max.z - b.min.z));
  }
  if (_sizes.empty()) return 1.0f;
  auto middle = _sizes.begin() + static_cast<std::ptrdiff_t>(_sizes.size() / 2);
  std::nth_element(_sizes.begin(), middle, _sizes.end());
  float size = 2.0f * *middle;
  const float range = std::max(rangeX, rangeZ);
  if (!(size > 0.0f) || !std::isfinite(size)) size = range > 0.0f ? range / 64.0f : 1.0f;
  return std::max(size, range / kMaxCellsPerAxis);
}

void BroadPhase::FindPairs(const std::vector<Box>& boxes, std::vector<std::pair<int, int>>& pairs) {
  pairs.clear();
  const int n = static_cast<int>(boxes.size());
  if (n < 2) return;

  float lowX = std::numeric_limits<float>::infinity(), lowZ = lowX;
  float highX = -lowX, highZ = -lowX;
  for (const Box& b : boxes) {
    if (!Finite(b)) continue;
    lowX = std::min(lowX, b.min.x);
    lowZ = std::min(lowZ, b.min.z);
    highX = std::max(highX, b.max.x);
    highZ = std::max(highZ, b.max.z);
  }
  const float cell = CellSize(boxes, highX - lowX, highZ - lowZ);
  const float perCell = 1.0f / cell;
  auto index = [perCell](float offset) {
    const float c = std::floor(offset * perCell);  // not negative; NaN only in a world past float range
    return static_cast<int>(c < kMaxCellsPerAxis ? c : kMaxCellsPerAxis);
  };

  _spans.resize(boxes.size());
  _large.clear();
  size_t occurrences = 0;
  for (int i = 0; i < n; ++i) {
    const Box& b = boxes[i];
    Span s{-1, -1, -1, -1};
    if (Finite(b))
      s = {index(b.min.x - lowX), index(b.min.z - lowZ), index(b.max.x - lowX), index(b.max.z - lowZ)};
    if (s.x0 < 0 || s.x1 - s.x0 >= kLargeSpan || s.z1 - s.z0 >= kLargeSpan) {
      _large.push_back(i);
      s.x0 = -1;  // marks it large
    } else {
      occurrences += static_cast<size_t>(s.x1 - s.x0 + 1) * static_cast<size_t>(s.z1 - s.z0 + 1);
    }
    _spans[i] = s;
  }

  // The small boxes into hashed cells, bucket by bucket (a counting sort), in ascending box order.
  size_t buckets = 16;
  while (buckets < 2 * occurrences) buckets *= 2;
  const uint32_t mask = static_cast<uint32_t>(buckets - 1);
  _bucketStart.assign(buckets + 1, 0);
  for (int i = 0; i < n; ++i) {
    const Span& s = _spans[i];
    if (s.x0 < 0) continue;
    for (int x = s.x0; x <= s.x1; ++x) {
      for (int z = s.z0; z <= s.z1; ++z) ++_bucketStart[(Hash(x, z) & mask) + 1];
    }
  }
  for (size_t b = 1; b <= buckets; ++b) _bucketStart[b] += _bucketStart[b - 1];
  _entries.resize(occurrences);
  for (int i = 0; i < n; ++i) {
    const Span& s = _spans[i];
    if (s.x0 < 0) continue;
    for (int x = s.x0; x <= s.x1; ++x) {
      for (int z = s.z0; z <= s.z1; ++z) _entries[_bucketStart[Hash(x, z) & mask]++] = {i, x, z};
    }
  }
  // Filling moved each start to its bucket's end: bucket b is now [start[b - 1], start[b]).
  uint32_t begin = 0;
  for (size_t b = 0; b < buckets; ++b) {
    const uint32_t end = _bucketStart[b];
    for (uint32_t p = begin; p < end; ++p) {
      const Entry& e = _entries[p];
      const Span& se = _spans[e.box];
      for (uint32_t q = p + 1; q < end; ++q) {
        const Entry& f = _entries[q];
        if (f.x != e.x || f.z != e.z) continue;  // another cell with the same hash
        // A pair sharing several cells is taken in the first of them only.
        const Span& sf = _spans[f.box];
        if (std::max(se.x0, sf.x0) != e.x || std::max(se.z0, sf.z0) != e.z) continue;
        if (Overlap(boxes[e.box], boxes[f.box])) pairs.emplace_back(e.box, f.box);
      }
    }
    begin = end;
  }

  for (int i : _large) {
    const Box& a = boxes[i];
    for (int j = 0; j < n; ++j) {
      if (j == i || (_spans[j].x0 < 0 && j < i)) continue;  // a large pair is taken from its lower box
      if (Overlap(a, boxes[j])) pairs.emplace_back(std::min(i, j), std::max(i, j));
    }
  }
}

}  // namespace Engine
