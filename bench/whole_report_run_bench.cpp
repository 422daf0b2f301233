// The whole report run over a loaded book chapter: 100,000 words of varied
// real text (fortunes-bg, message catalogues, dictionary; bench_text.h), every phase registered (word pass, reports,
// punctuation block, end of the report block with its colouring passes,
// machine translation, look-up display), the real word lists in the store
// (wbulgarian as b_bulgarian, wamerican as wl_english and wl_english2;
// keys only), panes in memory. Goal: under 1.5 s.
//
// Where the time goes: BM_ReportEndPasses runs only the end of the report
// block and BM_MachineTranslation only the translation, each over the same
// text already cut into the main table; BM_ReportRun (report_run_bench)
// gives the word pass with its reports. Without the Debian packages the
// benchmark says so and skips.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "base/window_switches.h"
#include "bench/bench_text.h"
#include "bench/report_bench_world.h"
#include "foundation/char_classes.h"
#include "foundation/gmake.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "foundation/settings.h"
#include "pipeline/lookup/lookup_display.h"
#include "pipeline/translation/machine_translation.h"
#include "pipeline/report_end/report_end.h"
#include "pipeline/report_phases.h"
#include "pipeline/run/text_run.h"
#include "pipeline/tokens/token_tables.h"
#include "pipeline/tokens/tokeniser.h"
#include "platform/rich_pane.h"
#include "tests/kit/data_builder.h"
#include "text/cp1251.h"

using namespace wb;

namespace {

struct World : bench::WordListWorld {
  platform::MemoryRichPane src, report, saved, machine;
  std::string corpus;
  bool ready = false;

  World() : WordListWorld("400000") {
    corpus = bench::varied_bulgarian_1251();
    ready = lists_ready() && !corpus.empty();
    for (int row : {0, 2}) {
      m_glob[row].first = en.data();
      m_glob[row].count = long(en.size());
    }
    for (auto* p : {&src, &report, &saved, &machine}) p->set_text_limit(0x7FFFFFFF);
    hBigReRight = &src;
    hBigReLeft = &report;
    hAddReSaved = &saved;
    hMachineRe = &machine;
    hMachine = 0x400;
    hBig = 0x100;
    hBigLabel = 0x300;
    gl_SPELLING_MODE = 1;
    gl_TEXT_COLORING = gl_PARSE_LATIN_WORDS = gl_CHECK_PUNCTUATION = 1;
    gl_COLOR_COLLOCATIONS = gl_COLOR_MISSING = gl_COLOR_HARD = gl_COLOR_RARE = 1;
    gl_MACHINE_TRANSLATION = 1;
    clear_run_phases();
    register_report_phases();
    register_translation_phase();
    register_lookup_phase();
  }
  // The varied real text up to `words` words (all of it when it holds fewer).
  std::string text_of(long words) const { return bench::lines_up_to(corpus, words); }
};

World& world() {
  static World w;
  return w;
}

void BM_WholeReportRun(benchmark::State& state) {
  World& w = world();
  if (!w.ready) {
    state.SkipWithError("fortunes-bg, wbulgarian or wamerican is not installed");
    return;
  }
  const std::string text = w.text_of(state.range(0));
  w.src.set_text(cp1251::to_utf16(text));
  std::string buf;
  for (auto _ : state) {
    buf.clear();
    translate_text({.text = buf, .src = &w.src, .report = &w.report, .label = hBigLabel, .tag = kTagMainReport});
  }
  state.counters["words"] = double(get_token_count_in_string(text.c_str()));
  state.counters["report_chars"] = double(w.report.get_text().size());
  state.counters["machine_chars"] = double(w.machine.get_text().size());
}
BENCHMARK(BM_WholeReportRun)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The text cut into the main table once, as the run would leave it.
bench::PreparedRun& prepared(World& w, long words) {
  static bench::PreparedRun p;
  if (!p.run) bench::prepare_run(w.src, w.report, w.text_of(words), p);
  return p;
}

void BM_ReportEndPasses(benchmark::State& state) {
  World& w = world();
  if (!w.ready) {
    state.SkipWithError("fortunes-bg, wbulgarian or wamerican is not installed");
    return;
  }
  bench::PreparedRun& p = prepared(w, state.range(0));
  for (auto _ : state) report_end(*p.run);
  state.counters["tokens"] = double(p.run->end_token - p.run->first_token);
}
BENCHMARK(BM_ReportEndPasses)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_MachineTranslation(benchmark::State& state) {
  World& w = world();
  if (!w.ready) {
    state.SkipWithError("fortunes-bg, wbulgarian or wamerican is not installed");
    return;
  }
  bench::PreparedRun& p = prepared(w, state.range(0));
  for (auto _ : state) machine_translation(*p.run);
  state.counters["machine_chars"] = double(w.machine.get_text().size());
}
BENCHMARK(BM_MachineTranslation)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
