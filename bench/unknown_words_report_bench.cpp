// The report run over a text of N distinct made-up words ("qa", "qb", ...
// "qaab" ...), 12 a line with commas and full stops: none is in any list,
// so every word is unknown and goes into the unknown-word reports once.
// The time should grow with N, not with N squared: time_per_word is the
// figure to read across the sizes. With WB_CYRILLIC set in the environment
// the words are Cyrillic ("ъа", "ъб", ...) and go through the Bulgarian
// checker instead of the English one.
//
// Most of the time is the suggestions for each unknown word; a run keeps
// them (SuggestionMemo), so the phases that list the same word again do not
// check it again.
//
// BM_UnknownWords runs on the report benchmarks' fixture world (the real
// word list as b_bulgarian, the start folder's word forms when built);
// BM_UnknownWordsRealFolder starts up on the start folder the build makes
// from Debian's data (build/data_real) as wordbench does and runs there.
// BM_UnknownWordsPhase runs the word pass alone (phase 0), then the word
// pass with each later report phase, over 10,000 words: a phase's time less
// phase 0's is that phase's share.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "base/window_switches.h"
#include "bench/report_bench_world.h"
#include "bench/unknown_words.h"
#include "foundation/char_classes.h"
#include "foundation/gmake.h"
#include "foundation/list_tables.h"
#include "foundation/settings.h"
#include "pipeline/report_phases.h"
#include "pipeline/run/text_run.h"
#include "platform/rich_pane.h"
#include "shell/startup/startup.h"
#include "text/cp1251.h"

using namespace wb;
namespace fs = std::filesystem;

namespace {

#ifndef WB_REAL_START_DIR
#define WB_REAL_START_DIR ""
#endif

const bool g_cyrillic = std::getenv("WB_CYRILLIC") != nullptr;
std::string unknown_words_text(long words) { return bench::unknown_words_text(words, g_cyrillic); }

void set_report_options() {
  hBig = 0x100;
  hBigLabel = 0x300;
  gl_SPELLING_MODE = 1;
  gl_TEXT_COLORING = 1;
  gl_PARSE_LATIN_WORDS = 1;
  gl_CHECK_PUNCTUATION = 1;
  clear_run_phases();
  register_report_phases();
}

struct FixtureWorld : bench::ReportWorld {
  platform::MemoryRichPane saved;
  FixtureWorld() {
    saved.set_text_limit(0x7FFFFFFF);
    hAddReSaved = &saved;
    set_report_options();
  }
};


using RealWorld = bench::RealStartWorld<platform::MemoryRichPane>;

void run_report(benchmark::State& state, platform::MemoryRichPane& src, platform::MemoryRichPane& report) {
  const long words = state.range(0);
  const std::string text = unknown_words_text(words);
  src.set_text(cp1251::to_utf16(text));
  std::string buf;
  std::u16string wide;  // the UTF-16 copy the main window asks for
  for (auto _ : state) {
    buf.clear();
    translate_text({.text = buf,
                    .src = &src,
                    .report = &report,
                    .label = hBigLabel,
                    .wtext = &wide,
                    .tag = kTagMainReport});
  }
  state.counters["words"] = double(words);
  state.counters["time_per_word"] =
      benchmark::Counter(double(words), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["report_chars"] = double(report.get_text().size());
}

void BM_UnknownWords(benchmark::State& state) {
  static FixtureWorld w;
  if (!w.ready()) {
    state.SkipWithError("fortunes-bg or wbulgarian is not installed");
    return;
  }
  run_report(state, w.src, w.report);
}
BENCHMARK(BM_UnknownWords)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// One report phase alone over the fixture world's table.
void BM_UnknownWordsPhase(benchmark::State& state) {
  static FixtureWorld w;
  if (!w.ready()) {
    state.SkipWithError("fortunes-bg or wbulgarian is not installed");
    return;
  }
  set_report_options();
  const auto phases = run_phases();
  const size_t index = size_t(state.range(0));
  if (index >= phases.size()) {
    state.SkipWithError("no such phase");
    return;
  }
  const RunPhase one = phases[index];
  state.SetLabel(one.name);
  const std::string text = unknown_words_text(10'000);
  w.src.set_text(cp1251::to_utf16(text));
  std::string buf;
  for (auto _ : state) {
    state.PauseTiming();
    clear_run_phases();
    // The word pass fills the tables the later phases read.
    if (one.id != PhaseId::word_pass) add_run_phase(phases[0]);
    state.ResumeTiming();
    add_run_phase(one);
    buf.clear();
    translate_text({.text = buf, .src = &w.src, .report = &w.report, .label = hBigLabel, .tag = kTagMainReport});
  }
  set_report_options();
}
BENCHMARK(BM_UnknownWordsPhase)->DenseRange(0, 8)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_UnknownWordsRealFolder(benchmark::State& state) {
  static RealWorld w(WB_REAL_START_DIR);
  if (!w.ready) {
    state.SkipWithError("no start folder built from Debian data (build/data_real)");
    return;
  }
  run_report(state, w.src, w.report);
}
BENCHMARK(BM_UnknownWordsRealFolder)->Arg(1'000)->Arg(10'000)->Arg(30'000)->Arg(100'000)->Arg(120'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
