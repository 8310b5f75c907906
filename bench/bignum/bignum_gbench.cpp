// One case per big-number operation, over the same fixed-seed values as the bignum program.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/bignum/BenchData.h"
#include "game/ui/numbers/Extensions.h"
#include "game/ui/numbers/KiloFormatter.h"

namespace {

using Quenzo::FloatingPoint::Extensions;
using Quenzo::FloatingPoint::ScientificFloat;

// The pairs are built once, on the first call, and shared by the cases that run later. They are
// const, so no case can change another's input.
const BigNumBench::Pairs& Data() {
  static const BigNumBench::Pairs pairs = BigNumBench::MakePairs();
  return pairs;
}

// Times one call of op per iteration, walking both arrays in step. Op is a template parameter, so
// the compiler can inline the lambda instead of calling it through a pointer.
template <class Op>
void RunBinary(benchmark::State& state, Op op) {
  // Fetching the data before the loop keeps its generation out of the measurement, since the timer
  // starts with the loop.
  const auto& [a, b] = Data();
  const size_t mask = BigNumBench::kCount - 1;
  size_t i = 0;
  for (auto _ : state) {
    auto result = op(a[i], b[i]);
    // Without this the compiler could see that the result is unused and remove the operation.
    benchmark::DoNotOptimize(result);
    // After index 65535 the mask brings i back to 0, so any number of iterations stays inside the
    // arrays.
    i = (i + 1) & mask;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_Add(benchmark::State& state) {
  RunBinary(state, [](const ScientificFloat& x, const ScientificFloat& y) { return x + y; });
}
void BM_Subtract(benchmark::State& state) {
  RunBinary(state, [](const ScientificFloat& x, const ScientificFloat& y) { return x - y; });
}
void BM_Multiply(benchmark::State& state) {
  RunBinary(state, [](const ScientificFloat& x, const ScientificFloat& y) { return x * y; });
}
void BM_Divide(benchmark::State& state) {
  RunBinary(state, [](const ScientificFloat& x, const ScientificFloat& y) { return x / y; });
}
void BM_Compare(benchmark::State& state) {
  RunBinary(state, [](const ScientificFloat& x, const ScientificFloat& y) { return x > y; });
}
void BM_Beautify(benchmark::State& state) {
  RunBinary(state,
            [](const ScientificFloat& x, const ScientificFloat&) { return Extensions::Beautify(x, 2); });
}
void BM_FromDouble(benchmark::State& state) {
  RunBinary(state, [](const ScientificFloat& x, const ScientificFloat&) {
    return ScientificFloat(Extensions::ToDouble(x));
  });
}
void BM_ToDouble(benchmark::State& state) {
  RunBinary(state, [](const ScientificFloat& x, const ScientificFloat&) { return static_cast<double>(x); });
}
// The prefix alone sets the number, so it starts at one million and stays near or below ten
// million, well within 32 bits: a prefix of 2.5 gives 2500000.
void BM_KiloFormat(benchmark::State& state) {
  RunBinary(state, [](const ScientificFloat& x, const ScientificFloat&) {
    return Game::Scripts::Helpers::Extensions::KiloFormatter::KiloFormat(
        static_cast<std::int32_t>(x.Prefix() * 1e6f));
  });
}
// Writing and parsing are timed together, so a change in this figure can come from either side.
void BM_JsonRoundTrip(benchmark::State& state) {
  RunBinary(state, [](const ScientificFloat& x, const ScientificFloat&) {
    return ScientificFloat::FromJsonText(x.ToJsonText());
  });
}

}  // namespace

BENCHMARK(BM_Add);
BENCHMARK(BM_Subtract);
BENCHMARK(BM_Multiply);
BENCHMARK(BM_Divide);
BENCHMARK(BM_Compare);
BENCHMARK(BM_Beautify);
BENCHMARK(BM_FromDouble);
BENCHMARK(BM_ToDouble);
BENCHMARK(BM_KiloFormat);
BENCHMARK(BM_JsonRoundTrip);

BENCHMARK_MAIN();
