// A keystroke in the main window's text pane (Qt, offscreen) up to the
// analysed, repainted pane: the whole text runs again on every edit. Pages
// of 500 and 100,000 words drawn from the system's Bulgarian word list
// (a synthetic list when it is not installed).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "base/shell_state.h"
#include "platform/qt/qt_rich_pane.h"
#include "platform/qt/qt_window_host.h"
#include "platform/rich_pane.h"
#include "shell/startup/lifecycle.h"
#include "shell/windows/main/main_window.h"
#include "bench/qt_program.h"
#include "tests/kit/data_builder.h"
#include "text/cp1251.h"

using namespace wb;

namespace {

using bench::page;

void BM_Keystroke(benchmark::State& state) {
  static bench::QtProgram window;
  auto* pane = static_cast<platform::QtRichPane*>(hBigReRight);
  if (!pane) {
    state.SkipWithError("no main window");
    return;
  }
  std::uint32_t mask = pane->set_event_mask(0);
  pane->set_text(page(state.range(0)));
  pane->set_event_mask(mask);
  QApplication::processEvents();
  const int runs_before = gl_main_runs;
  for (auto _ : state) {
    long end = pane->text_length();
    pane->set_selection({end, end});
    pane->type_text(u"а");
    QApplication::processEvents();
  }
  state.counters["runs"] = double(gl_main_runs - runs_before) / double(state.iterations());
  state.counters["bytes"] = double(bf_GL.size());
}
BENCHMARK(BM_Keystroke)->Arg(500)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Keystroke)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
