// Phrase segmentation of the exporter over 100,000 words of varied real
// Bulgarian text (bench_text.h): the mark pass, the mark pass with the clause
// joining passes, and the phrase cut after them; the fast text run that
// fills the token table is the plain figure to compare with. Reported as
// words per second. The word forms and lists come from the real start
// folder when it exists (WB_REAL_START_DIR, from the environment or the
// build), else the rules run without a
// dictionary.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "bench/bench_text.h"
#include "devtools/export/clause_joining.h"
#include "devtools/export/phrase_exporter.h"
#include "devtools/export/phrase_marks.h"
#include "devtools/tool_world.h"
#include "foundation/settings.h"
#include "pipeline/run/text_run.h"
#include "pipeline/tokens/token_tables.h"
#include "platform/rich_pane.h"
#include "tests/kit/data_builder.h"

namespace {

constexpr long kWords = 100'000;

struct World {
  wb::testkit::DataBuilder data;
  wb::platform::MemoryRichPane pane;
  std::string text;
  World() {
    std::filesystem::path start;
    if (const char* env = std::getenv("WB_REAL_START_DIR")) start = env;
#ifdef WB_REAL_START_DIR
    if (start.empty() && std::filesystem::exists(std::filesystem::path(WB_REAL_START_DIR) / "alt"))
      start = WB_REAL_START_DIR;
#endif
    if (start.empty()) {
      data.setting("MAX_WORDS_IN_FILE", "300000").write_settings();
      start = data.start_dir();
    }
    wb::load_tool_world(start);
    wb::hBigReRight = &pane;
    text = wb::bench::varied_bulgarian_1251(kWords * 3 / 2);
    // Exactly kWords words: the text up to the next one (all of it when the
    // sources hold fewer).
    tokenise();
    long n = 0;
    for (const wb::TextToken* t = wb::sen_floorR; t < wb::sen_ndR; ++t)
      if (*t->word && ++n == kWords + 1) {
        text.resize(size_t(t->offset));
        break;
      }
    tokenise();
  }
  void tokenise() {
    std::string copy = text;
    wb::translate_text({.text = copy, .src = &pane, .text_given = true, .fast = true, .tag = wb::kTagMainOriginal});
  }
};

World& world() {
  static World w;
  return w;
}

void words_per_second(benchmark::State& state) {
  state.counters["words/s"] = benchmark::Counter(double(kWords) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_TextRunFast(benchmark::State& state) {
  World& w = world();
  for (auto _ : state) w.tokenise();
  words_per_second(state);
}
BENCHMARK(BM_TextRunFast)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_MarkPass(benchmark::State& state) {
  world().tokenise();
  for (auto _ : state) wb::mark_phrases({});
  words_per_second(state);
}
BENCHMARK(BM_MarkPass)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_MarksAndJoins(benchmark::State& state) {
  world().tokenise();
  for (auto _ : state) {
    wb::mark_phrases({});
    benchmark::DoNotOptimize(wb::join_clauses({}));
  }
  words_per_second(state);
}
BENCHMARK(BM_MarksAndJoins)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_Segmentation(benchmark::State& state) {
  world().tokenise();
  size_t phrases = 0;
  for (auto _ : state) {
    wb::mark_phrases({});
    wb::join_clauses({});
    phrases = wb::cut_phrases().size();
  }
  state.counters["phrases"] = double(phrases);
  words_per_second(state);
}
BENCHMARK(BM_Segmentation)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
