// Throughput of the big-number arithmetic and of the money label, in millions of operations per second.
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "bench/bignum/BenchData.h"
#include "game/ui/numbers/Extensions.h"

namespace {

using Quenzo::FloatingPoint::Extensions;
using Quenzo::FloatingPoint::ScientificFloat;

// With 65536 elements a round, 40 rounds of five operations time 13,107,200 operations.
constexpr int kArithRounds = 40;
constexpr int kArithOpsPerElement = 5;  // +, -, *, /, >
constexpr int kFormatRounds = 4;

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// Copying the bytes gives the float's exact representation without a pointer cast, which would
// break the aliasing rules.
std::uint32_t Bits(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

void PrintRate(const char* name, double opsPerSecond) {
  char buffer[32];
  // to_chars writes no terminating zero, so the length has to be passed to printf through %.*s.
  auto end =
      std::to_chars(buffer, buffer + sizeof buffer, opsPerSecond / 1e6, std::chars_format::fixed, 2).ptr;
  std::printf("%s %.*s\n", name, static_cast<int>(end - buffer), buffer);
}

}  // namespace

int main() {
  const BigNumBench::Pairs pairs = BigNumBench::MakePairs();
  const auto& a = pairs.a;
  const auto& b = pairs.b;
  const size_t n = BigNumBench::kCount;
  // The mask wraps the neighbour index below: for i = 65535, 65536 & 65535 is 0, so the last
  // element pairs with the first.
  const size_t mask = n - 1;

  // Every result feeds the checksum, so none of the work can be dropped.
  std::uint64_t arithSum = 0;
  auto start = std::chrono::steady_clock::now();
  for (int round = 0; round < kArithRounds; ++round) {
    for (size_t i = 0; i < n; ++i) {
      // Subtracting the neighbour's b rather than b[i] keeps the sum from simply undoing itself.
      // The divisor has a prefix of at least 1, so it is not zero.
      ScientificFloat x = (a[i] + b[i] - b[(i + 1) & mask]) * b[i] / a[i];
      arithSum += (x > a[i]) ? 1u : 0u;
      // Multiplying by 31 makes the order of the results count. The arithmetic is unsigned, so
      // overflow wraps, and a negative power converts to a defined value.
      arithSum = arithSum * 31u + Bits(x.Prefix()) + static_cast<std::uint32_t>(x.Power());
    }
  }
  double arithSeconds = Seconds(std::chrono::steady_clock::now() - start);

  std::uint64_t formatSum = 0;
  start = std::chrono::steady_clock::now();
  for (int round = 0; round < kFormatRounds; ++round) {
    for (size_t i = 0; i < n; ++i) {
      std::string text = Extensions::Beautify(a[i], 2);
      // The cast to unsigned char keeps a byte above 127 from being added as a negative number.
      formatSum = formatSum * 31u + text.size() + static_cast<unsigned char>(text.back());
    }
  }
  double formatSeconds = Seconds(std::chrono::steady_clock::now() - start);

  // Casting the rounds first makes the whole product a double. If the loop took 0.1 s, the rate is
  // 131,072,000 per second, printed as 131.07.
  PrintRate("arith", static_cast<double>(kArithRounds) * n * kArithOpsPerElement / arithSeconds);
  PrintRate("format", static_cast<double>(kFormatRounds) * n / formatSeconds);
  std::fprintf(stderr, "checksum %llx %llx\n", static_cast<unsigned long long>(arithSum),
               static_cast<unsigned long long>(formatSum));
  return 0;
}
