// A keystroke in the main window's text pane (Qt, offscreen) up to the
// analysed, repainted pane: the whole text runs again on every edit. Pages
// of 500, 5,000 and 100,000 words of varied real text (bench_text.h), on a
// fixture folder (BM_Keystroke) and on a copy of the start folder built
// from Debian's data (BM_KeystrokeRealFolder, the figure). Each key is taken
// back outside the timing, so that every key meets the same text (kept
// runs, which would give the last key's analysis back, are off). Counters:
// the processor time of a key (cpu_ms_per_key) and per 500 words of the
// text (cpu_ms_per_500_words); beside them the same key typed and taken
// back with the pane's change notices off, which starts no run
// (plain_key_cpu_ms: what the editor alone costs).
#include <benchmark/benchmark.h>

// Before Qt, whose "slots" keyword the pipeline's headers use as a name.
#include "pipeline/tokens/tokeniser.h"

#include <time.h>

#include <QApplication>
#include <cstdlib>
#include <string>

#include "base/pane_handles.h"
#include "bench/qt_program.h"
#include "platform/qt/qt_rich_pane.h"
#include "platform/rich_pane.h"
#include "shell/windows/main/report_run_copies.h"
#include "text/cp1251.h"
#include "bench/qt_main.h"

using namespace wb;

namespace {

using bench::page;

double cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Types one key at the end of the page and takes it back, `keys` times;
// the processor time of the typing alone, per key.
double key_cpu_ms(platform::QtRichPane& pane, long end, int keys, benchmark::State* state) {
  double typing = 0;
  for (int k = 0; k < keys; ++k) {
    pane.set_selection({end, end});
    const double t0 = cpu_ms();
    pane.type_text(u"а");
    QApplication::processEvents();
    typing += cpu_ms() - t0;
    if (state) state->PauseTiming();
    pane.undo();
    QApplication::processEvents();
    if (state) state->ResumeTiming();
  }
  return typing / keys;
}

void keystroke(benchmark::State& state) {
  auto* pane = static_cast<platform::QtRichPane*>(hBigReRight);
  if (!pane) return state.SkipWithError("no main window");
  // Every key meets the same text: a kept run would give the analysis of
  // the last one back, which no new key is.
  gl_report_run_reuse = false;
  const std::u16string text = page(state.range(0));
  std::uint32_t mask = pane->set_event_mask(0);
  pane->set_text(text);
  pane->set_event_mask(mask);
  const long end = pane->text_length();
  // The first key reads the whole pane.
  key_cpu_ms(*pane, end, 1, nullptr);
  const int runs_before = gl_main_runs;
  double cpu = 0;
  int keys = 0;
  for (auto _ : state) {
    cpu += key_cpu_ms(*pane, end, 1, &state);
    ++keys;
  }
  mask = pane->set_event_mask(0);
  const double plain = key_cpu_ms(*pane, end, 20, nullptr);
  pane->set_event_mask(mask);
  if (pane->get_text() != text) state.SkipWithError("the undo did not take the key away");
  const double words = double(get_token_count_in_string(cp1251::from_utf16(text).c_str()));
  state.counters["words"] = words;
  state.counters["runs_per_key_and_undo"] = double(gl_main_runs - runs_before) / double(keys);
  state.counters["cpu_ms_per_key"] = cpu / keys;
  state.counters["cpu_ms_per_500_words"] = cpu / keys / (words / 500.0);
  state.counters["plain_key_cpu_ms"] = plain;
  gl_report_run_reuse = true;
}

void BM_Keystroke(benchmark::State& state) {
  bench::qt_program<bench::QtProgram>();
  keystroke(state);
}
BENCHMARK(BM_Keystroke)->Arg(500)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Keystroke)->Arg(5'000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Keystroke)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_KeystrokeRealFolder(benchmark::State& state) {
  if (!bench::qt_program<bench::RealQtProgram>().ready)
    return state.SkipWithError("no start folder built from Debian data");
  keystroke(state);
}
BENCHMARK(BM_KeystrokeRealFolder)->Arg(5'000)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) { return wb::bench::qt_benchmark_main(argc, argv); }
