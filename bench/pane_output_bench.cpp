// Report output into an in-memory pane: appending coloured lines must stay
// linear in the number of lines (a text run writes thousands of them).
#include <benchmark/benchmark.h>

#include "foundation/pane_output.h"
#include "text/cp1251.h"
#include "base/pane_helpers.h"

using namespace wb;

static void BM_AppendColouredLines(benchmark::State& state) {
  const long lines = state.range(0);
  const std::string line = std::string("думата"_cp) + " -> suggestion | other";
  for (auto _ : state) {
    platform::MemoryRichPane pane;
    PaneSection section(&pane, u"грешки");
    for (long i = 0; i < lines; ++i) section.line(line, 0x2A00FF, true);
    benchmark::DoNotOptimize(pane.text_length());
  }
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_AppendColouredLines)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

static void BM_ColourWholeReport(benchmark::State& state) {
  platform::MemoryRichPane pane;
  std::u16string text;
  for (int i = 0; i < 20'000; ++i) text += u"word word word\r\n";
  pane.set_text(text);
  for (auto _ : state) {
    for (long p = 0; p < pane.text_length(); p += 15) ColorRangeOn(&pane, p, p + 4, platform::CFM_COLOR, 0xFF, 0);
  }
  state.SetItemsProcessed(state.iterations() * 20'000);
}
BENCHMARK(BM_ColourWholeReport)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
