#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "game/ui/numbers/ScientificFloat.h"

namespace BigNumBench {

constexpr size_t kCount = 65536;  // a power of two, so (i + 1) mod N is a mask
constexpr std::uint32_t kSeed = 20240601;

// Values with a prefix uniform in [1, 10) and a power uniform in [0, 60), the same on every run.
inline std::vector<Quenzo::FloatingPoint::ScientificFloat> MakeValues(std::mt19937& rng) {
  std::vector<Quenzo::FloatingPoint::ScientificFloat> values;
  values.reserve(kCount);
  for (size_t i = 0; i < kCount; ++i) {
    // 24 random bits give a float step; 1 + 9 * (2^24 - 1) / 2^24 still rounds below 10.
    float unit = static_cast<float>(rng() >> 8) / 16777216.0f;
    float prefix = 1.0f + 9.0f * unit;
    int power = static_cast<int>((static_cast<std::uint64_t>(rng()) * 60u) >> 32);
    values.emplace_back(prefix, power);
  }
  return values;
}

struct Pairs {
  std::vector<Quenzo::FloatingPoint::ScientificFloat> a;
  std::vector<Quenzo::FloatingPoint::ScientificFloat> b;
};

inline Pairs MakePairs() {
  std::mt19937 rng(kSeed);
  Pairs pairs;
  pairs.a = MakeValues(rng);
  pairs.b = MakeValues(rng);
  return pairs;
}

}  // namespace BigNumBench
