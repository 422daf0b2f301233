// Bulk statistics of the folder tools over 50 MB of text: the walker in
// mode 0 over a folder of 50 UTF-8 files of 1 MB (reading, conversion,
// tokenising, counting, the per-file lines), the counting tokeniser alone
// on the same text in 1251, and the bare tokeniser pass (no counting) as
// the plain figure to compare with. Reported as bytes per second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/bench_text.h"
#include "devtools/bulk_state.h"
#include "devtools/bulk_tokeniser.h"
#include "devtools/folder_walk.h"
#include "foundation/char_classes.h"
#include "foundation/gmake.h"
#include "foundation/settings.h"
#include "pipeline/tokens/token_tables.h"
#include "pipeline/tokens/tokeniser.h"
#include "tests/kit/data_builder.h"
#include "tests/kit/temp_dir.h"

namespace {

constexpr size_t kFileBytes = 1 << 20;
constexpr int kFiles = 50;

struct World {
  wb::testkit::DataBuilder data;
  wb::testkit::TempDir folder;
  std::string piece_1251;  // one file's text in 1251
  World() {
    data.write_settings();
    wb::init_settings(data.start_dir());
    wb::init_gmake4_limits();
    wb::init_ascii_LETTERS_arrays();
    std::string all = wb::bench::fortunes_1251();
    if (all.empty()) all = "Няма текст, само примерни думи за проверка на броенето. ";
    while (piece_1251.size() < kFileBytes) piece_1251 += all;
    piece_1251.resize(kFileBytes);
    // Do not cut a line in two at the end.
    piece_1251.resize(piece_1251.rfind('\n') + 1);
    const std::string utf8 = wb::cp1251::to_utf8(piece_1251);
    for (int i = 0; i < kFiles; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "f%02d.txt", i);
      folder.write(name, utf8);
    }
    wb::gl_dir_res = folder.path() / "res";
  }
};

World& world() {
  static World w;
  return w;
}

void BM_FolderStatistics(benchmark::State& state) {
  World& w = world();
  uint64_t bytes = 0;
  for (auto _ : state) {
    wb::gmake_release_all();
    wb::WalkTotals t;
    wb::dir_to_list_bulk_context234(w.folder.path(), 0, &t);
    bytes += t.bytes;
  }
  state.SetBytesProcessed(int64_t(bytes));
}
BENCHMARK(BM_FolderStatistics)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_CountingTokeniser(benchmark::State& state) {
  World& w = world();
  uint64_t bytes = 0;
  for (auto _ : state) {
    wb::gmake_release_all();
    for (int i = 0; i < kFiles; ++i) {
      std::string text = w.piece_1251;
      wb::translate4(text, nullptr, 0);
      bytes += w.piece_1251.size();
    }
  }
  state.SetBytesProcessed(int64_t(bytes));
}
BENCHMARK(BM_CountingTokeniser)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_BareTokeniser(benchmark::State& state) {
  World& w = world();
  uint64_t bytes = 0;
  for (auto _ : state) {
    for (int i = 0; i < kFiles; ++i) {
      std::string text = w.piece_1251;
      wb::TokeniserOptions opt;
      wb::TokeniserStates states;
      wb::Tokeniser tok(text, opt, states);
      wb::TokenStep step;
      long n = 0;
      while (tok.next(step) == wb::TokenResult::token) ++n;
      benchmark::DoNotOptimize(n);
      bytes += w.piece_1251.size();
    }
  }
  state.SetBytesProcessed(int64_t(bytes));
}
BENCHMARK(BM_BareTokeniser)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
