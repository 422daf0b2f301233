// The batch corpus example search over the start folder the build makes
// from Debian data (build/data_real, or WB_REAL_START_DIR in the
// environment): 1,000 English words of its corpus, each searched with its
// statistics and logs and saved as pages (every file flushed to disk before
// it replaces the old one). Beside it, from the same run: the interactive
// search of the same words into a pane (no statistics, no files), the
// peer the batch's extra work is measured against.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>

#include "base/folders.h"
#include "corpus/example_search.h"
#include "devtools/corpus_pages.h"
#include "platform/rich_pane.h"
#include "tests/kit/temp_dir.h"

#ifndef WB_REAL_START_DIR
#define WB_REAL_START_DIR ""
#endif

namespace {

using namespace wb;
namespace fs = std::filesystem;

constexpr size_t kWords = 1000;

fs::path start_dir() {
  const char* env = std::getenv("WB_REAL_START_DIR");
  return env && *env ? fs::path(env) : fs::path(WB_REAL_START_DIR);
}

void BM_BatchPages(benchmark::State& state) {
  static bool loaded = false;
  if (!fs::exists(start_dir() / "settings.txt")) {
    state.SkipWithError("no start folder built from Debian data (build/data_real)");
    return;
  }
  if (!loaded) load_start_folder(start_dir());
  loaded = true;
  const std::vector<std::string> words = corpus_english_words(kWords);
  BatchReport report;
  double peer = 0, cpu = 0;
  for (auto _ : state) {
    testkit::TempDir out;
    gl_rtf_pages_root = out.path();
    report = {};
    std::string why;
    const std::clock_t c0 = std::clock();
    if (!run_corpus_batch(words, out.path() / "logs", report, why)) {
      state.SkipWithError(why.c_str());
      return;
    }
    cpu += double(std::clock() - c0) / CLOCKS_PER_SEC;
    state.PauseTiming();
    const auto t0 = std::chrono::steady_clock::now();
    platform::MemoryRichPane pane;
    pane.set_text_limit(0x7FFFFFFF);
    for (const std::string& w : words) search_EN_in_bulk(w.c_str(), &pane, kCitationsHeader, kCitationsLabelColour);
    peer += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.ResumeTiming();
  }
  const double n = double(state.iterations());
  state.counters["words"] = double(report.words);
  state.counters["pages"] = double(report.pages);
  state.counters["pages_per_s"] = double(report.pages) / report.seconds;
  state.counters["batch_s"] = report.seconds;
  state.counters["batch_cpu_s"] = cpu / n;  // the rest of batch_s waits for the disk
  state.counters["interactive_s"] = peer / n;
  state.counters["batch_to_interactive"] = report.seconds / (peer / n);
  gl_rtf_pages_root.clear();
}
BENCHMARK(BM_BatchPages)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
