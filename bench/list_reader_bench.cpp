// fl_to_list over a large word list: throughput (bytes of file per second)
// and the memory the reader allocates relative to the file size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/list_reader.h"
#include "bench/alloc_counter.h"
#include "tests/kit/data_builder.h"


namespace {

using wb::testkit::DataBuilder;

// Measures how fast wb::fl_to_list reads one word list in plain, packed and shuffled form, and how
// much it allocates on the way. The fixture is built once, at the first benchmark, and writes the
// three files into one data folder shared by all runs. Each benchmark only picks a file and flags
// for read_list, which restarts the list texts and the allocation peak before every timed read.
struct Fixture {
  DataBuilder data;
  std::string source;
  size_t plain_size = 0, packed_size = 0, lines = 0;
  Fixture() {
    std::string text = wb::testkit::bulgarian_word_list_1251(&source);
    plain_size = text.size();
    for (char c : text) lines += c == '\n';
    data.raw("alt/words.txt", text);
    std::string packed = DataBuilder::packed_file(text);
    packed_size = packed.size();
    data.raw("alt/_words.d", packed);
    // The same lines in random order: the worst case of the re-sort.
    std::vector<std::string_view> lines_of;
    // Cuts the text at line feeds and also keeps a last line that has none: "a\nb" gives "a" (at
    // 0, lf 1), then "b" (at 2, lf set to 3), and at = 4 ends the loop. The pieces are views into
    // text, so text must stay unchanged until shuffled is built.
    for (size_t at = 0; at < text.size();) {
      size_t lf = text.find('\n', at);
      if (lf == std::string::npos) lf = text.size();
      lines_of.push_back(std::string_view(text).substr(at, lf - at));
      at = lf + 1;
    }
    // The fixed seed keeps the order the same from run to run, so timings can be compared.
    std::shuffle(lines_of.begin(), lines_of.end(), std::mt19937(42));
    std::string shuffled;
    for (std::string_view l : lines_of) {
      shuffled += l;
      shuffled += '\n';
    }
    data.raw("alt/shuffled.txt", shuffled);
    std::fprintf(stderr, "word list: %s, %zu lines, %zu bytes (packed %zu bytes)\n",
                 source.c_str(), lines, plain_size, packed_size);
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void read_list(benchmark::State& state, uint8_t packed, uint8_t sort_check,
               const char* name = "words.txt") {
  Fixture& f = fixture();
  // Sized from the line feeds counted in the text; the 16 spare pairs also cover a last line
  // without one.
  std::vector<wb::WordPair> room(f.lines + 16);
  long count = 0;
  size_t peak_over_base = 0;
  for (auto _ : state) {
    state.PauseTiming();
    wb::reset_list_texts();
    // The base is taken after the reset and the peak lowered to it, so an earlier iteration's peak
    // does not count in this one.
    size_t base = g_current.load();
    g_peak.store(base);
    state.ResumeTiming();
    count = wb::fl_to_list(room, f.data.alt_dir(), name, sort_check, 1, packed);
    benchmark::DoNotOptimize(count);
    peak_over_base = std::max(peak_over_base, g_peak.load() - base);
  }
  wb::reset_list_texts();
  // The packed run is rated by its smaller packed size, so its bytes per second do not compare
  // directly with the plain runs.
  state.SetBytesProcessed(int64_t(state.iterations()) *
                          int64_t(packed ? f.packed_size : f.plain_size));
  state.counters["pairs"] = double(count);
  // The reader's own peak allocation (text and scratch) per byte of the
  // plain text; the caller's room of pairs is counted separately.
  state.counters["reader_peak_x_text"] = double(peak_over_base) / double(f.plain_size);
  state.counters["room_x_text"] = double(room.size() * sizeof(wb::WordPair)) / double(f.plain_size);
  state.SetLabel(f.source);
}

void BM_fl_to_list_plain(benchmark::State& s) { read_list(s, 0, 0); }
void BM_fl_to_list_plain_sort_check(benchmark::State& s) { read_list(s, 0, 1); }
void BM_fl_to_list_packed_sort_check(benchmark::State& s) { read_list(s, 1, 1); }
void BM_fl_to_list_shuffled_sort_check(benchmark::State& s) { read_list(s, 0, 1, "shuffled.txt"); }

BENCHMARK(BM_fl_to_list_plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_fl_to_list_plain_sort_check)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_fl_to_list_packed_sort_check)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_fl_to_list_shuffled_sort_check)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
