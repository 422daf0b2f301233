// The punctuation block alone over 10,000 / 100,000 / 1,000,000 tokens of
// varied real text (bench_text.h: as much as its sources hold, never
// repeated; the "tokens" counter says how many), with the real word list as
// b_bulgarian, the word forms of the start folder the build makes from
// Debian's data (when it was made) and panes in memory. The text is cut into the main token
// table once; each iteration empties the report pane and runs the block's
// checks over the table. tokens_per_second is the figure to read (the
// goal: linear, at least 2 M tokens/s at 100,000). Without the Debian
// packages the benchmark says so and skips.
#include <benchmark/benchmark.h>

#include "bench/report_bench_world.h"
#include "pipeline/checks/punctuation_block.h"

using namespace wb;

namespace {

using World = bench::ReportWorld;

World& world() {
  static World w;
  return w;
}

void BM_PunctuationBlock(benchmark::State& state) {
  World& w = world();
  if (!w.ready()) {
    state.SkipWithError("fortunes-bg or wbulgarian is not installed");
    return;
  }
  const bench::PreparedRun& p = bench::prepared_tokens(w, state.range(0));
  TextRun* run = p.run.get();
  for (auto _ : state) {
    state.PauseTiming();
    w.report.set_text(u"");
    state.ResumeTiming();
    punctuation_block(*run);
  }
  state.counters["tokens"] = double(p.tokens);
  state.counters["tokens_per_second"] =
      benchmark::Counter(double(p.tokens), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["report_chars"] = double(w.report.text_length());
  state.counters["word_forms"] = double(w.word_forms);
}
BENCHMARK(BM_PunctuationBlock)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// Each check alone over 100,000 tokens: where the block's time goes.
void BM_OneCheck(benchmark::State& state) {
  World& w = world();
  if (!w.ready()) {
    state.SkipWithError("fortunes-bg or wbulgarian is not installed");
    return;
  }
  TextRun* run = bench::prepared_tokens(w, 100'000).run.get();
  const PunctuationCheck& check = punctuation_checks()[size_t(state.range(0))];
  state.SetLabel(check.name);
  PunctuationPass pass(*run);
  for (auto _ : state) {
    state.PauseTiming();
    w.report.set_text(u"");
    state.ResumeTiming();
    check.run(pass);
  }
}
BENCHMARK(BM_OneCheck)->DenseRange(0, long(punctuation_checks().size()) - 1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
