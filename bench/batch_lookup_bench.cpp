// The dictionary window's batch look-up ("Go") on real data: the start
// folder the build makes from Debian's language data (build/data_real),
// loaded as wordbench loads it, over 10,000 words of English prose (the
// licence texts every Debian system carries), as an input file is looked
// up: log and Bulgarian panes in memory, the reports gathered for saving.
//
// BM_BatchLookup: words per second of the whole run (goal: 5,000 or more).
// BM_BatchLookupCancelled: the same run cancelled at its 5,000th word; it
// must stop there (the counter "words_done" shows where it stopped).
//
// Without the start folder or the texts the benchmarks say so and skip.
// Figures taken while the machine is busy are no figures: see the load.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bench/quiet_start.h"
#include "base/handle_types.h"
#include "dictionary/batch_lookup.h"
#include "platform/rich_pane.h"
#include "shell/startup/startup.h"
#include "text/cp1251.h"

namespace {

using namespace wb;
namespace fs = std::filesystem;

#ifndef WB_REAL_START_DIR
#define WB_REAL_START_DIR ""
#endif

constexpr long kWords = 10'000;

struct World {
  std::string text;  // 1251, CR LF
  bool ready = false;

  World() {
    if (!fs::exists(fs::path(WB_REAL_START_DIR) / "settings.txt")) return;
    std::string prose;
    for (const char* name : {"GPL-3", "Apache-2.0", "MPL-2.0", "GPL-2", "LGPL-3"}) {
      std::ifstream in(fs::path("/usr/share/common-licenses") / name, std::ios::binary);
      prose.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The first kWords words, lines kept.
    long words = 0;
    bool in_word = false;
    size_t end = 0;
    for (; end < prose.size() && words <= kWords; ++end) {
      const bool letter = std::isalnum(static_cast<unsigned char>(prose[end])) != 0;
      if (letter && !in_word && ++words > kWords) break;
      in_word = letter;
    }
    if (words < kWords) return;
    text = cp1251::from_utf8(prose.substr(0, end));
    bench::start_quietly(WB_REAL_START_DIR);
    ready = true;
  }
};

World& world() {
  static World w;
  return w;
}

BatchReport run(uint8_t* cancel, long cancel_at) {
  static platform::MemoryRichPane log, bg;
  log.set_text(u"");
  bg.set_text(u"");
  static Pane plog = &log, pbg = &bg, none = nullptr;
  BatchRequest r;
  r.text = world().text + "\r\n";
  r.file_mode = true;
  r.panes = {&plog, &pbg, &none, &none};
  r.cancel = cancel;
  r.tick = [cancel, cancel_at](const BatchProgress& p) {
    if (cancel && p.pass == 1 && long(p.done) >= cancel_at) *cancel = 1;
  };
  return run_batch_lookup(std::move(r));
}

void BM_BatchLookup(benchmark::State& state) {
  if (!world().ready) {
    state.SkipWithError("no start folder from Debian data (build/data_real) or no licence texts");
    return;
  }
  uint64_t words = 0, bytes = 0;
  for (auto _ : state) {
    const BatchReport r = run(nullptr, 0);
    words += r.total - r.discarded;
    bytes += r.dictionary.size() + r.english.size();
    benchmark::DoNotOptimize(r.dictionary.data());
  }
  state.counters["words_per_s"] = benchmark::Counter(double(words), benchmark::Counter::kIsRate);
  state.counters["report_bytes"] = double(bytes) / double(state.iterations());
}
BENCHMARK(BM_BatchLookup)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BatchLookupCancelled(benchmark::State& state) {
  if (!world().ready) {
    state.SkipWithError("no start folder from Debian data (build/data_real) or no licence texts");
    return;
  }
  bool stopped = true;
  size_t report_lines = 0;
  for (auto _ : state) {
    uint8_t cancel = 0;
    const BatchReport r = run(&cancel, kWords / 2);
    stopped &= r.cancelled && r.english.empty();
    report_lines = size_t(std::count(r.dictionary.begin(), r.dictionary.end(), '\n'));
  }
  if (!stopped) state.SkipWithError("the run did not stop at the cancel");
  state.counters["report_lines_at_stop"] = double(report_lines);
}
BENCHMARK(BM_BatchLookupCancelled)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
