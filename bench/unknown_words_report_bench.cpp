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
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/live_settings.h"
#include "base/shell_state.h"
#include "bench/report_bench_world.h"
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

// "qa", "qb", ... "qz", "qaa", ...: the i-th made-up word; in Cyrillic
// "ъа", "ъб", ... with the 26 letters from "а" on.
bool g_cyrillic = std::getenv("WB_CYRILLIC") != nullptr;
std::string made_up_word(long i) {
  const char first = g_cyrillic ? "ъ"_cp[0] : 'q';
  const char a = g_cyrillic ? "а"_cp[0] : 'a';
  std::string tail;
  for (long n = i + 1; n > 0; n = (n - 1) / 26) tail.insert(tail.begin(), char(a + (n - 1) % 26));
  return first + tail;
}

// N distinct made-up words, 12 a line: a comma after most, a full stop
// after every sixth, a capital after each full stop.
std::string unknown_words_text(long words) {
  std::string text;
  for (long i = 0; i < words; ++i) {
    std::string w = made_up_word(i);
    if (i % 6 == 0) w[0] = cp1251::to_upper(w[0]);
    text += w;
    if (i % 6 == 5 || i + 1 == words)
      text += '.';
    else
      text += ',';
    text += (i % 12 == 11) ? '\n' : ' ';
  }
  return text;
}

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

// Standard error to /dev/null while the loaders print their progress.
struct QuietStderr {
  int saved;
  QuietStderr() {
    std::fflush(stderr);
    saved = dup(2);
    int null_fd = open("/dev/null", O_WRONLY);
    dup2(null_fd, 2);
    close(null_fd);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
  }
};

// The start folder loaded by wordbench's own start-up (its settings, lists,
// word forms and phases), panes in memory.
struct RealWorld {
  platform::MemoryRichPane src, report, saved, machine;
  bool ready = false;
  RealWorld() {
    if (!fs::exists(fs::path(WB_REAL_START_DIR) / "settings.txt")) return;
    clear_run_phases();
    StartupOptions o;
    o.start_folder = WB_REAL_START_DIR;
    o.log = nullptr;
    {
      QuietStderr quiet;
      wordbench_startup(o);
    }
    for (auto* p : {&src, &report, &saved, &machine}) p->set_text_limit(0x7FFFFFFF);
    hBigReRight = &src;
    hBigReLeft = &report;
    hAddReSaved = &saved;
    hMachineRe = &machine;
    hMachine = 0x400;
    hBig = 0x100;
    hBigLabel = 0x300;
    ready = true;
  }
};

void run_report(benchmark::State& state, platform::MemoryRichPane& src, platform::MemoryRichPane& report) {
  const long words = state.range(0);
  const std::string text = unknown_words_text(words);
  src.set_text(cp1251::to_utf16(text));
  std::string buf;
  std::u16string wide;  // the UTF-16 copy the main window asks for
  for (auto _ : state) {
    buf.clear();
    translate_text(&src, &report, hBigLabel, buf, 0, &wide, nullptr, 0, kTagMainReport);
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
    translate_text(&w.src, &w.report, hBigLabel, buf, 0, nullptr, nullptr, 0, kTagMainReport);
  }
  set_report_options();
}
BENCHMARK(BM_UnknownWordsPhase)->DenseRange(0, 8)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_UnknownWordsRealFolder(benchmark::State& state) {
  static RealWorld w;
  if (!w.ready) {
    state.SkipWithError("no start folder built from Debian data (build/data_real)");
    return;
  }
  run_report(state, w.src, w.report);
}
BENCHMARK(BM_UnknownWordsRealFolder)->Arg(1'000)->Arg(10'000)->Arg(30'000)->Arg(100'000)->Arg(120'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
