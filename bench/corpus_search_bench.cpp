// The corpus example search over the bulk corpus of the start folder the
// build makes from Debian's message catalogues (build/data_real): one
// English word searched over every pair with the limits off, in MB of
// corpus text scanned per second and pairs per second, beside a plain read
// of the same texts (strlen of both sides of every pair) from the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <filesystem>

#include "base/live_settings.h"
#include "corpus/corpus_state.h"
#include "corpus/example_search.h"
#include "foundation/char_classes.h"
#include "foundation/gmake.h"
#include "foundation/list_reader.h"
#include "foundation/list_store.h"
#include "foundation/settings.h"
#include "platform/rich_pane.h"

namespace {

using namespace wb;
namespace fs = std::filesystem;

#ifndef WB_REAL_START_DIR
#define WB_REAL_START_DIR ""
#endif

bool load(benchmark::State& state) {
  static bool loaded = false;
  if (loaded) return true;
  if (!fs::exists(fs::path(WB_REAL_START_DIR) / "settings.txt")) {
    state.SkipWithError("no start folder built from Debian data (build/data_real)");
    return false;
  }
  init_settings(WB_REAL_START_DIR);
  init_ascii_LETTERS_arrays();
  init_gmake4_limits();
  allocate_list_store(option_int(opt_row::MAX_TOKENS_IN_ALL_DICTIONARIES),
                      option_int(opt_row::MAX_TOKENS_IN_SENTENCE_DICTIONARIES));
  std::fflush(stderr);
  fill_arl_arrays(1, fs::path(WB_REAL_START_DIR) / "alt");
  gl_RTF_FILE_LIMIT_ONE = 10;
  gl_RTF_TOTAL_LIMIT = 500;
  gl_RTF_NEIGHBOR = 1;
  loaded = true;
  return true;
}

struct CorpusSize {
  double bytes = 0, pairs = 0;
};

CorpusSize corpus_size() {
  CorpusSize s;
  for (const SentenceSetInfo& set : cs_glob_bulk)
    for (long i = 0; i < set.count; ++i) {
      s.bytes += double(std::strlen(set.first[i].en) + (set.first[i].bg ? std::strlen(set.first[i].bg) : 0));
      ++s.pairs;
    }
  return s;
}

// The plain read the search cannot beat.
double plain_read_seconds() {
  const auto t0 = std::chrono::steady_clock::now();
  size_t n = 0;
  for (const SentenceSetInfo& set : cs_glob_bulk)
    for (long i = 0; i < set.count; ++i)
      n += std::strlen(set.first[i].en) + (set.first[i].bg ? std::strlen(set.first[i].bg) : 0);
  benchmark::DoNotOptimize(n);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void search_bench(benchmark::State& state, const char* word, bool limited) {
  if (!load(state)) return;
  gl_SEARCH_IN_C_LIMITED = limited ? 1 : 0;
  const CorpusSize size = corpus_size();
  double plain = 0;
  long shown = 0;
  for (auto _ : state) {
    platform::MemoryRichPane pane;
    search_EN_in_bulk(word, &pane, kCitationsHeader, kCitationsLabelColour);
    shown = pane.text_length();
    state.PauseTiming();
    plain += plain_read_seconds();
    state.ResumeTiming();
  }
  state.counters["MB_per_s"] =
      benchmark::Counter(size.bytes / 1e6, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["pairs_per_s"] =
      benchmark::Counter(size.pairs, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["corpus_MB"] = size.bytes / 1e6;
  state.counters["plain_read_ms"] = plain * 1e3 / double(state.iterations());
  state.counters["pane_chars"] = double(shown);
  gl_SEARCH_IN_C_LIMITED = 1;
}

void BM_SearchRareWord(benchmark::State& state) { search_bench(state, "zeppelin", false); }
BENCHMARK(BM_SearchRareWord)->Unit(benchmark::kMillisecond);

void BM_SearchFileUnlimited(benchmark::State& state) { search_bench(state, "file", false); }
BENCHMARK(BM_SearchFileUnlimited)->Unit(benchmark::kMillisecond);

void BM_SearchFileLimited(benchmark::State& state) { search_bench(state, "file", true); }
BENCHMARK(BM_SearchFileLimited)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
