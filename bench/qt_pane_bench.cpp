// Report output into the Qt pane (offscreen) against the in-memory pane: the
// same 100,000 coloured report lines, appended and coloured line by line.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <memory>

#include "foundation/pane_output.h"
#include "text/cp1251.h"
#include "platform/qt/qt_rich_pane.h"

using namespace wb;

template <typename P>
static void BM_AppendColouredLines(benchmark::State& state) {
  const long lines = state.range(0);
  const std::string line = std::string("думата"_cp) + " -> suggestion | other";
  for (auto _ : state) {
    auto pane = std::make_unique<P>();
    PaneSection section(pane.get(), u"грешки");
    for (long i = 0; i < lines; ++i) section.line(line, 0x2A00FF, true);
    // Counting the lines asks the document: the Qt pane's holds every line.
    benchmark::DoNotOptimize(pane->line_count());
  }
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_AppendColouredLines<platform::MemoryRichPane>)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendColouredLines<platform::QtRichPane>)->Arg(100'000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
