// The report run over N distinct made-up words (as unknown_words_report_bench
// builds them) on the start folder built from Debian's data, with the Qt
// panes (offscreen) in place of the panes in memory: what a user who opens
// such a file waits for. time_per_word should stay flat across the sizes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/live_settings.h"
#include "base/window_handles.h"
#include "bench/unknown_words.h"
#include "pipeline/report_phases.h"
#include "pipeline/run/text_run.h"
#include "platform/qt/qt_rich_pane.h"
#include "shell/startup/startup.h"
#include "text/cp1251.h"
#include "bench/qt_main.h"

// Qt last: its keyword macros clash with names in our headers.
#include <QApplication>

using namespace wb;
namespace fs = std::filesystem;

namespace {

#ifndef WB_REAL_START_DIR
#define WB_REAL_START_DIR ""
#endif

std::string unknown_words_text(long words) { return bench::unknown_words_text(words, false); }


using QtWorld = bench::RealStartWorld<platform::QtRichPane>;

void BM_QtUnknownWords(benchmark::State& state) {
  QtWorld& w = bench::qt_program<QtWorld>(WB_REAL_START_DIR);
  if (!w.ready) {
    state.SkipWithError("no start folder built from Debian data (build/data_real)");
    return;
  }
  const long words = state.range(0);
  const std::string text = unknown_words_text(words);
  w.src.set_text(cp1251::to_utf16(text));
  std::string buf;
  std::u16string wide;
  for (auto _ : state) {
    buf.clear();
    translate_text({.text = buf,
                    .src = &w.src,
                    .report = &w.report,
                    .label = hBigLabel,
                    .wtext = &wide,
                    .tag = kTagMainReport});
  }
  state.counters["time_per_word"] =
      benchmark::Counter(double(words), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_QtUnknownWords)->Arg(1'000)->Arg(4'000)->Arg(16'000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return wb::bench::qt_benchmark_main(argc, argv); }
