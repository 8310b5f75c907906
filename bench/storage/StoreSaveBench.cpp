// The cost of one save of a large store: the frame that changes one value and writes the whole image
// atomically to a file (temp file, flush, rename), as every kill's coins or a level's result does. Stores
// of several megabytes come from other versions or other tools; the game's own keys are a few hundred
// bytes. Also the image's encoding alone, which a save repeats.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/storage/FileStorageBackend.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/StorageImage.h"

namespace {

// About `megabytes` MB of image: 100-byte entries of a foreign tool's keys, and the game's own.
Engine::StorageImage::Values LargeValues(int megabytes) {
  Engine::StorageImage::Values values;
  const int entries = megabytes * 10000;
  for (int i = 0; i < entries; ++i) values.emplace("other.tool." + std::to_string(i), std::string(60, 'x'));
  values.emplace("PlayerLevel", 12);
  values.emplace("Money", std::string(R"({"_prefix":1.5,"_power":3})"));
  return values;
}

class Folder {
 public:
  Folder() {
    char pattern[] = "/tmp/brakkor-bench-XXXXXX";
    if (::mkdtemp(pattern)) _path = pattern;
  }
  ~Folder() {
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
  }
  const std::string& Path() const { return _path; }

 private:
  std::string _path;
};

void SaveOneChange(benchmark::State& state) {
  Folder folder;
  {
    Engine::FileStorageBackend seed(folder.Path());
    std::string error;
    seed.Write(Engine::StorageImage::Encode(LargeValues(static_cast<int>(state.range(0)))), &error);
  }
  Engine::KeyValueStore store(std::make_unique<Engine::FileStorageBackend>(folder.Path()));
  int coins = 0;
  for (auto _ : state) {
    store.SetInt("Coins", ++coins);
    if (!store.Save()) state.SkipWithError("the save failed");
  }
  state.SetLabel(std::to_string(std::filesystem::file_size(folder.Path() + "/prefs.json") / 1000) +
                 " kB image");
}
BENCHMARK(SaveOneChange)->Arg(0)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

void EncodeImage(benchmark::State& state) {
  const Engine::StorageImage::Values values = LargeValues(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(Engine::StorageImage::Encode(values));
}
BENCHMARK(EncodeImage)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
