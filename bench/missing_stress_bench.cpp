// The stress-mode lists of missing stress over varied real text
// (bench_text.h): the
// sorting of every token into the known and unknown sets, and the two
// lists with their forms, guessed stresses and paradigm counts. The real
// word list is b_bulgarian; the word forms come from the start folder the
// build makes from Debian's data (without it every word is unknown, the
// worst case for the lists). Without the Debian packages the benchmark says
// so and skips.
#include <benchmark/benchmark.h>

#include "bench/report_bench_world.h"
#include "foundation/gmake.h"
#include "pipeline/reports/missing_stress_lists.h"

using namespace wb;

namespace {

bench::ReportWorld& world() {
  static bench::ReportWorld w;
  return w;
}

void BM_MissingStressLists(benchmark::State& state) {
  bench::ReportWorld& w = world();
  if (!w.ready()) {
    state.SkipWithError("fortunes-bg or wbulgarian is not installed");
    return;
  }
  const bench::PreparedRun& p = bench::prepared_tokens(w, state.range(0));
  gl_STRESS_MODE = 1;
  gl_PRINT_MISSING_STRESS_ALPHABETICALLY = 1;
  gl_PRINT_MISSING_STRESS_BY_COUNT = 1;
  for (auto _ : state) {
    w.report.set_text(u"");
    missing_stress_lists(*p.run);
  }
  const auto size = [](int slot) { return g_floor4[slot] ? double(g_nd4[slot] - g_floor4[slot]) : 0.0; };
  state.counters["tokens"] = double(p.tokens);
  state.counters["known_missing"] = size(kMissingStressKnownSlot);
  state.counters["unknown_missing"] = size(kMissingStressUnknownSlot);
  state.counters["word_forms"] = double(w.word_forms);
}
BENCHMARK(BM_MissingStressLists)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
