// Fast-mode text run (tokenise and fill the main table) over a Bulgarian
// text of varied real sources (fortunes-bg, the message catalogues, the
// converted dictionary; bench_text.h) up to the word count asked for, or as
// much as they hold. Reports MB/s, nanoseconds per word (compare the
// two sizes for linearity) and the peak memory of one run against three
// times the text plus the table. Without fortunes-bg the benchmark says so
// and skips.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_text.h"
#include "bench/report_bench_world.h"
#include "foundation/char_classes.h"
#include "foundation/gmake.h"
#include "foundation/settings.h"
#include "text/cp1251.h"
#include "pipeline/run/text_run.h"
#include "pipeline/tokens/token_tables.h"
#include "platform/rich_pane.h"
#include "tests/kit/data_builder.h"

using namespace wb;

namespace {

// Varied real text (bench_text.h) up to `words` words by the run's own
// counter, or all of it when the sources hold fewer.
std::string text_of(long words) {
  static const std::string corpus = wb::bench::varied_bulgarian_1251();
  return bench::lines_up_to(corpus, words);
}

// Resident memory of the process (kB): current and the peak since the last reset.
long proc_status_kb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::strlen(key));
  return -1;
}
void reset_peak_rss() { std::ofstream("/proc/self/clear_refs") << "5"; }

struct World {
  World() {
    d.setting("MAX_WORDS_IN_FILE", "1100000");
    d.write_settings();
    init_settings(d.start_dir());
    init_ascii_LETTERS_arrays();
    init_gmake4_limits();
    hBigReRight = &pane;
    base_kb = proc_status_kb("VmRSS:");
  }
  long base_kb = 0;
  testkit::DataBuilder d;
  platform::MemoryRichPane pane;
};

void BM_FastRun(benchmark::State& state) {
  static World world;
  const std::string text = text_of(state.range(0));
  const long words = long(get_token_count_in_string(text.c_str()));
  if (text.empty()) {
    state.SkipWithError("fortunes-bg is not installed");
    return;
  }
  std::string run_text;
  // The first run creates the table; measure the runs after it.
  run_text = text;
  translate_text({.text = run_text, .src = &world.pane, .text_given = true, .fast = true, .tag = kTagMainFast});
  const size_t table_bytes = main_token_table.slots.size() * sizeof(TextToken) + malsenR.size() +
                             malsenRc.size();
  long peak_kb = 0;
  for (auto _ : state) {
    state.PauseTiming();
    run_text = text;
    reset_peak_rss();
    state.ResumeTiming();
    translate_text({.text = run_text, .src = &world.pane, .text_given = true, .fast = true, .tag = kTagMainFast});
    state.PauseTiming();
    peak_kb = std::max(peak_kb, proc_status_kb("VmHWM:"));
    state.ResumeTiming();
  }
  if (main_token_table.count() < words / 2) state.SkipWithError("table holds fewer tokens than words");
  state.counters["tokens"] = double(main_token_table.count());
  state.counters["words"] = double(words);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
  state.counters["ns_per_word"] = benchmark::Counter(
      double(words) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["text_MB"] = double(text.size()) / 1e6;
  state.counters["table_MB"] = double(table_bytes) / 1e6;
  // The process's peak during a run above its size before the text existed.
  const double peak = double(peak_kb - world.base_kb) * 1024.0;
  state.counters["run_peak_MB"] = peak / 1e6;
  state.counters["peak_vs_3text_plus_table"] = peak / double(3 * text.size() + table_bytes);
}
BENCHMARK(BM_FastRun)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The word counter alone over the same text.
void BM_WordCount(benchmark::State& state) {
  static World world;
  const std::string text = text_of(state.range(0));
  if (text.empty()) {
    state.SkipWithError("fortunes-bg is not installed");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(get_token_count_in_string(text.c_str()));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_WordCount)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
