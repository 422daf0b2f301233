// The report run over N distinct made-up words (as unknown_words_report_bench
// builds them) on the start folder built from Debian's data, with the Qt
// panes (offscreen) in place of the panes in memory: what a user who opens
// such a file waits for. time_per_word should stay flat across the sizes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/live_settings.h"
#include "base/shell_state.h"
#include "pipeline/report_phases.h"
#include "pipeline/run/text_run.h"
#include "platform/qt/qt_rich_pane.h"
#include "shell/startup/startup.h"
#include "text/cp1251.h"

// Qt last: its keyword macros clash with names in our headers.
#include <QApplication>

using namespace wb;
namespace fs = std::filesystem;

namespace {

#ifndef WB_REAL_START_DIR
#define WB_REAL_START_DIR ""
#endif

std::string made_up_word(long i) {
  std::string tail;
  for (long n = i + 1; n > 0; n = (n - 1) / 26) tail.insert(tail.begin(), char('a' + (n - 1) % 26));
  return "q" + tail;
}

std::string unknown_words_text(long words) {
  std::string text;
  for (long i = 0; i < words; ++i) {
    std::string w = made_up_word(i);
    if (i % 6 == 0) w[0] = char(w[0] - 'a' + 'A');
    text += w;
    text += (i % 6 == 5 || i + 1 == words) ? '.' : ',';
    text += (i % 12 == 11) ? '\n' : ' ';
  }
  return text;
}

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

struct QtWorld {
  platform::QtRichPane src, report, saved, machine;
  bool ready = false;
  QtWorld() {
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

void BM_QtUnknownWords(benchmark::State& state) {
  static QtWorld w;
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
    translate_text(&w.src, &w.report, hBigLabel, buf, 0, &wide, nullptr, 0, kTagMainReport);
  }
  state.counters["time_per_word"] =
      benchmark::Counter(double(words), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_QtUnknownWords)->Arg(1'000)->Arg(4'000)->Arg(16'000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
