// What the save path costs at start-up: the sweep for temporaries of killed
// saves over the data folder of the start folder users run (every folder
// below "alt"), beside a plain walk of the same tree, the floor of any
// sweep.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/file_replace.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDataFolder = fs::path(WB_REAL_START_DIR) / "alt";

void BM_SweepOfTheDataFolder(benchmark::State& state) {
  if (!fs::is_directory(kDataFolder)) {
    state.SkipWithError("no real start folder (build the real_start_folder target)");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(wb::platform::clear_stale_temporaries_below(kDataFolder));
}
BENCHMARK(BM_SweepOfTheDataFolder)->Unit(benchmark::kMillisecond);

void BM_PlainWalkOfTheDataFolder(benchmark::State& state) {
  if (!fs::is_directory(kDataFolder)) {
    state.SkipWithError("no real start folder (build the real_start_folder target)");
    return;
  }
  long entries = 0;
  for (auto _ : state) {
    entries = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(kDataFolder, ec), end; !ec && it != end; it.increment(ec)) ++entries;
    benchmark::DoNotOptimize(entries);
  }
  state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_PlainWalkOfTheDataFolder)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
