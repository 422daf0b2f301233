// The reverse search of one Bulgarian word over the full converted
// English-Bulgarian dictionary of the start folder users run
// (build/data_real, b_en_bg): the scan alone for a frequent, a rare and an
// absent word, the whole search printed into an in-memory pane, and, as the
// plain read to compare with, one walk over every value measuring its
// length. Goal: under 5 ms per word. Without the folder the benchmarks stop
// with a message.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "dictionary/reverse_search.h"
#include "foundation/list_store_load.h"
#include "foundation/list_store_types.h"
#include "foundation/settings.h"
#include "platform/rich_pane.h"
#include "text/cp1251.h"
#include "quiet_stderr.h"

namespace {

using namespace wb;

constexpr int kBEnBg = list_tables::b_list_row("b_en_bg");

bool loaded() {
  static const bool ok = [] {
#ifdef WB_REAL_START_DIR
    const std::filesystem::path start = WB_REAL_START_DIR;
    if (!std::filesystem::is_directory(start / "alt")) return false;
    QuietStderr quiet;
    init_settings(start);
    allocate_list_store(option_int(opt_row::MAX_TOKENS_IN_ALL_DICTIONARIES),
                        option_int(opt_row::MAX_TOKENS_IN_SENTENCE_DICTIONARIES));
    fill_arl_arrays(1, start / "alt");
    return b_glob[kBEnBg].count > 0;
#else
    return false;
#endif
  }();
  return ok;
}

bool ready(benchmark::State& state) {
  if (loaded()) return true;
  state.SkipWithError("no start folder from Debian data with a converted dictionary (build/data_real)");
  return false;
}

void label(benchmark::State& state, long hits) {
  const ListInfo& l = b_glob[kBEnBg];
  size_t bytes = 0;
  for (long i = 0; i < l.count; ++i)
    if (l.first[i].value) bytes += std::strlen(l.first[i].value);
  state.SetLabel(std::to_string(l.count) + " entries, " + std::to_string(bytes >> 20) + " MiB of values, " +
                 std::to_string(hits) + " hits");
}

// The plain read: every value's length.
void BM_PlainReadOfTheValues(benchmark::State& state) {
  if (!ready(state)) return;
  const ListInfo& l = b_glob[kBEnBg];
  for (auto _ : state) {
    size_t bytes = 0;
    for (long i = 0; i < l.count; ++i)
      if (l.first[i].value) bytes += std::strlen(l.first[i].value);
    benchmark::DoNotOptimize(bytes);
  }
  label(state, 0);
}
BENCHMARK(BM_PlainReadOfTheValues)->Unit(benchmark::kMillisecond);

void scan(benchmark::State& state, const char* utf8) {
  if (!ready(state)) return;
  const std::string word = cp1251::from_utf8(utf8);
  long hits = 0;
  for (auto _ : state) {
    hits = for_each_entry_translating(word.c_str(), {});
    benchmark::DoNotOptimize(hits);
  }
  label(state, hits);
}
void BM_ScanFrequentWord(benchmark::State& state) { scan(state, "вода"); }
void BM_ScanRareWord(benchmark::State& state) { scan(state, "ябълка"); }
void BM_ScanAbsentWord(benchmark::State& state) { scan(state, "щъкщъкщък"); }
BENCHMARK(BM_ScanFrequentWord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanRareWord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanAbsentWord)->Unit(benchmark::kMillisecond);

// The whole search: sets, bulk pairs, dictionary, sentences, printed.
void BM_WholeSearchPrinted(benchmark::State& state) {
  if (!ready(state)) return;
  const std::string word = cp1251::from_utf8("ябълка");
  platform::MemoryRichPane pane;
  pane.set_text_limit(0x7FFFFFFF);
  for (auto _ : state) {
    pane.set_text(u"");
    benchmark::DoNotOptimize(search_BG_in_c_word(word.c_str(), nullptr, &pane));
  }
  label(state, for_each_entry_translating(word.c_str(), {}));
}
BENCHMARK(BM_WholeSearchPrinted)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
