// A right click in the main window's text pane (Qt, offscreen) up to the
// pane popup shown on the screen: the hit test through the editor's layout,
// the current pane, the menu built and opened. Pages of 500 and 100,000
// words; the click falls on a word in the middle of what the pane shows,
// with the page scrolled to its middle. Goal: median under 16 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "platform/qt/qt_rich_pane.h"
#include "platform/qt/qt_window_host.h"
#include "platform/rich_pane.h"
#include "shell/startup/lifecycle.h"
#include "shell/startup/popups.h"
#include "shell/windows/main/main_window.h"
#include "bench/qt_program.h"
#include "tests/kit/data_builder.h"
#include "tests/platform_qt/popup_driver.h"
#include "text/cp1251.h"
#include "bench/qt_main.h"

using namespace wb;

namespace {

using bench::page;

void BM_RightClickToPopup(benchmark::State& state) {
  bench::QtProgram& program = bench::qt_program<bench::QtProgram>();
  static const bool placed = [&] {
    program.host.move_window(hBig, 0, 0, 1000, 700);
    program.host.show_window(hBig, platform::SW_SHOW);
    return true;
  }();
  (void)placed;
  auto* pane = static_cast<platform::QtRichPane*>(hBigReRight);
  if (!pane) {
    state.SkipWithError("no main window");
    return;
  }
  const std::uint32_t mask = pane->set_event_mask(0);
  pane->set_text(page(state.range(0)));
  pane->set_event_mask(mask);
  QTextEdit* edit = pane->widget();
  QApplication::processEvents();
  QScrollBar* bar = edit->verticalScrollBar();
  bar->setValue((bar->minimum() + bar->maximum()) / 2);
  QApplication::processEvents();
  const QPoint at(edit->viewport()->width() / 3, edit->viewport()->height() / 2);
  long on_words = 0;
  for (auto _ : state) {
    QElapsedTimer t;
    double shown_ms = 0;
    wb::testing::pick_in_next_popup(0, [&](QMenu&) { shown_ms = double(t.nsecsElapsed()) / 1e6; });
    t.start();
    wb::testing::right_click(edit, at);
    state.SetIterationTime(shown_ms / 1000.0);
    on_words += last_popup_hit().word_text.empty() ? 0 : 1;
  }
  state.counters["on_a_word"] = double(on_words) / double(state.iterations());
}
BENCHMARK(BM_RightClickToPopup)->Arg(500)->Arg(100'000)->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Iterations(30)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) { return wb::bench::qt_benchmark_main(argc, argv); }
