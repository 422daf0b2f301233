// One undo step in the main window's text pane (Qt, offscreen) on a page of
// 500 and of 100,000 words, up to the analysed, re-coloured, repainted pane:
// the undo is a change and the whole text runs again. The typed word is
// put back (redo, run again) outside the timing.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <string>

#include "base/shell_state.h"
#include "bench/qt_program.h"
#include "platform/qt/qt_rich_pane.h"
#include "platform/rich_pane.h"
#include "shell/windows/main_window.h"

using namespace wb;

namespace {

using bench::page;

void BM_UndoOneStep(benchmark::State& state) {
  static bench::QtProgram window;
  auto* pane = static_cast<platform::QtRichPane*>(hBigReRight);
  if (!pane) {
    state.SkipWithError("no main window");
    return;
  }
  std::uint32_t mask = pane->set_event_mask(0);
  pane->set_text(page(state.range(0)));
  pane->set_event_mask(mask);
  const long end = pane->text_length();
  pane->set_selection({end, end});
  for (char16_t c : std::u16string_view(u" дума")) pane->type_text(std::u16string(1, c));
  QApplication::processEvents();
  const std::u16string typed = pane->get_text();
  const int runs_before = gl_main_runs;
  int steps = 0;
  for (auto _ : state) {
    pane->undo();
    QApplication::processEvents();
    state.PauseTiming();
    ++steps;
    if (pane->text_length() != end + 1) state.SkipWithError("the undo did not take the typed word away");
    pane->redo();
    QApplication::processEvents();
    if (pane->get_text() != typed) state.SkipWithError("the redo did not bring the word back");
    state.ResumeTiming();
  }
  // Runs per undo (the redo's run is counted out).
  state.counters["runs"] = double(gl_main_runs - runs_before) / double(steps) - 1.0;
  state.counters["bytes"] = double(bf_GL.size());
}
BENCHMARK(BM_UndoOneStep)->Arg(500)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_UndoOneStep)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
