// The stress of known words on the start folder the build makes from
// Debian's language data (build/data_real): every word of b_bulgarian that
// the word forms know, stressed once through its lemma's stress and its
// paradigm. A fixed amount of work, for instruction counts:
//
//   valgrind --tool=callgrind --toggle-collect='*stress_every_known_word*'
//            build/bench/known_word_stress_bench
//
// Without that folder the benchmark says so and skips.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "devtools/tool_world.h"
#include "foundation/list_store.h"
#include "foundation/list_tables.h"
#include "morphology/queries_core.h"
#include "stress/inflected_stress.h"
#include "stress/stress_marks.h"

#ifndef WB_REAL_START_DIR
#define WB_REAL_START_DIR ""
#endif

namespace wb {
namespace {

struct World {
  std::vector<std::string> known;  // the words of b_bulgarian the word forms know
  World() {
    if (!std::filesystem::exists(std::filesystem::path(WB_REAL_START_DIR) / "settings.txt")) return;
    load_tool_world(WB_REAL_START_DIR);
    const ListInfo& words = b_glob[size_t(list_tables::b_list_row("b_bulgarian"))];
    for (long i = 0; i < words.count; ++i)
      if (words.first[i].key && GetType(words.first[i].key) >= 0) known.emplace_back(words.first[i].key);
  }
};

World& world() {
  static World w;
  return w;
}

// Not inlined, so that callgrind's --toggle-collect counts the stressing alone.
[[gnu::noinline]] long stress_every_known_word(const World& w) {
  long marked = 0;
  char out[kStressWordSize];
  for (const std::string& word : w.known)
    if (get_stress_from_nonlemma(word.c_str(), out) == 1) marked += out[0] != 0;
  return marked;
}

void BM_StressEveryKnownWordOnce(benchmark::State& state) {
  const World& w = world();
  if (w.known.empty()) return state.SkipWithError("no start folder from Debian data (build/data_real)");
  for (auto _ : state) benchmark::DoNotOptimize(stress_every_known_word(w));
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(w.known.size()));
  state.counters["words"] = double(w.known.size());
}
BENCHMARK(BM_StressEveryKnownWordOnce)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wb

BENCHMARK_MAIN();
