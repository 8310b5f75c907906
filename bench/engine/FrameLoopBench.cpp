// Time per frame of the engine loop under load: live tweens, waiting routines, and both at once.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/routine/Wait.h"

namespace {

struct Host : Engine::Behaviour {};

Engine::Routine WaitForever() {
  for (;;) co_yield Engine::Wait::Seconds(1.0e6f);
}

// Values the tweens write into: a plain array so the bench measures the tween engine, not a scene.
struct Load {
  explicit Load(Engine::HeadlessPlatform& platform, int tweens, int routines) : values(tweens, 0.0f) {
    Engine::TweenManager& manager = platform.runtime().tweens();
    for (int i = 0; i < tweens; ++i) {
      float* value = &values[i];
      manager
          .To<float>([value] { return *value; }, [value](float v) { *value = v; }, 1.0f,
                     1.0f + 0.001f * (i % 100))
          .SetLoops(-1, Engine::LoopType::Yoyo);
    }
    Host& host = platform.scene().CreateGameObject("host").AddComponent<Host>();
    for (int i = 0; i < routines; ++i) host.StartCoroutine(WaitForever());
  }
  std::vector<float> values;
};

void FrameLoop(benchmark::State& state, int tweens, int routines) {
  Engine::HeadlessPlatform platform;
  Load load(platform, tweens, routines);
  platform.Step(2);  // tweens start, routines settle into their waits
  for (auto _ : state) {
    platform.Step(1);
    benchmark::DoNotOptimize(load.values.data());
  }
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_EmptyFrame(benchmark::State& state) {
  FrameLoop(state, 0, 0);
}
void BM_Frame10kTweens(benchmark::State& state) {
  FrameLoop(state, 10000, 0);
}
void BM_Frame10kRoutines(benchmark::State& state) {
  FrameLoop(state, 0, 10000);
}
void BM_Frame10kTweens10kRoutines(benchmark::State& state) {
  FrameLoop(state, 10000, 10000);
}

}  // namespace

BENCHMARK(BM_EmptyFrame);
BENCHMARK(BM_Frame10kTweens)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame10kRoutines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame10kTweens10kRoutines)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
