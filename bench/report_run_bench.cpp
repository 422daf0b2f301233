// Report runs (the word pass, its reports and lists) over a Bulgarian text
// of varied real sources (bench_text.h), with the real word lists in the store
// (wbulgarian as b_bulgarian, wamerican as wl_english; keys only), panes
// in memory. A 500-word page stands for one edit of the main text (typing
// latency); 100,000 words for a loaded book chapter. BM_Verdicts asks the
// Bulgarian verdict for every Cyrillic word of the same text alone: its
// time against the full run's is the verdicts' share. Without the Debian
// packages the benchmark says so and skips. Run with
// --benchmark_repetitions=5 for the medians.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_text.h"
#include "bench/report_bench_world.h"
#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "base/window_switches.h"
#include "foundation/char_classes.h"
#include "foundation/gmake.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "foundation/settings.h"
#include "pipeline/report_phases.h"
#include "pipeline/run/text_run.h"
#include "pipeline/tokens/tokeniser.h"
#include "platform/rich_pane.h"
#include "spelling/bg_verdict.h"
#include "tests/kit/data_builder.h"
#include "text/cp1251.h"

using namespace wb;

namespace {

using wb::bench::one_edit;

// Varied real text up to `words` words by the run's counter (all of it when
// the sources hold fewer).
std::string text_of(long words) {
  static const std::string corpus = wb::bench::varied_bulgarian_1251();
  if (corpus.empty()) return {};
  return bench::lines_up_to(corpus, words);
}

struct World : bench::WordListWorld {
  platform::MemoryRichPane src, report, saved;
  bool ready = false;

  World() : WordListWorld("400000") {
    ready = lists_ready();
    m_glob[0].first = en.data();
    m_glob[0].count = long(en.size());
    for (auto* p : {&src, &report, &saved}) p->set_text_limit(0x7FFFFFFF);
    hBigReRight = &src;
    hBigReLeft = &report;
    hAddReSaved = &saved;
    hBig = 0x100;
    hBigLabel = 0x300;
    gl_SPELLING_MODE = 1;
    gl_TEXT_COLORING = 1;
    gl_PARSE_LATIN_WORDS = 1;
    clear_run_phases();
    register_report_phases();
  }
};

World& world() {
  static World w;
  return w;
}

void BM_ReportRun(benchmark::State& state) {
  World& w = world();
  const std::string text = text_of(state.range(0));
  if (!w.ready || text.empty()) {
    state.SkipWithError("fortunes-bg, wbulgarian or wamerican is not installed");
    return;
  }
  w.src.set_text(cp1251::to_utf16(text));
  std::string buf;
  for (auto _ : state) {
    buf.clear();
    translate_text({.text = buf, .src = &w.src, .report = &w.report, .label = hBigLabel, .tag = kTagMainReport});
  }
  state.counters["words"] = double(get_token_count_in_string(text.c_str()));
  state.counters["report_chars"] = double(w.report.get_text().size());
}
BENCHMARK(BM_ReportRun)->Arg(500)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The Bulgarian verdicts of the same text alone.
void BM_Verdicts(benchmark::State& state) {
  World& w = world();
  const std::string text = text_of(state.range(0));
  if (!w.ready || text.empty()) {
    state.SkipWithError("fortunes-bg, wbulgarian or wamerican is not installed");
    return;
  }
  std::vector<std::string> words;
  std::string cur;
  for (char ch : text) {
    if (ascii_cyrillic_rus.has(ch) || ch == '-') {
      cur += ch;
    } else if (!cur.empty()) {
      words.push_back(cur);
      cur.clear();
    }
  }
  for (auto _ : state) {
    for (const std::string& word : words) {
      COLORREF colour;
      uint8_t latin, known, upper, user;
      const char* rank = nullptr;
      benchmark::DoNotOptimize(
          get_lensug(word.c_str(), glSug, 1, &colour, &latin, &known, &rank, &upper, &user));
    }
  }
  state.counters["cyrillic_words"] = double(words.size());
}
BENCHMARK(BM_Verdicts)->Arg(500)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
