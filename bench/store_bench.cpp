// The word-list store at its real size: loading about 1,000 packed files
// with 1.3 million entries (load_store / fill_arl_arrays) against a plain
// read of the same files, with the peak heap relative to the data size; and
// inlist look-ups in the 867,000-word Bulgarian list and the build of its
// side index.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/common.h"
#include "foundation/list_index.h"
#include "foundation/list_reader.h"
#include "foundation/list_store.h"
#include "foundation/list_store_load.h"
#include "foundation/list_store_types.h"
#include "foundation/settings.h"
#include "foundation/text_ref.h"
#include "text/cp1251.h"
#include "bench/alloc_counter.h"
#include "bench/store_data.h"
#include "tests/kit/data_builder.h"


namespace {

using namespace wb;
using namespace wb::list_tables;
using testkit::DataBuilder;

using namespace wb::benchdata;

// The store back to nothing, its memory released.
void empty_store() {
  reset_list_store();
  reset_list_texts();
}

// FNV-1a of every slot of both stores up to their free-slot counts (keys,
// values, sentence halves and marks; empty slots count too), so that runs
// of two builds show the same loaded tables.
uint32_t store_digest() {
  uint32_t h = 2166136261u;
  auto byte = [&](uint8_t b) { h = (h ^ b) * 16777619u; };
  auto text = [&](const char* p) {
    if (!p) return byte(1);
    for (; *p; ++p) byte(uint8_t(*p));
    byte(0);
  };
  for (long i = 0; i < arl_nd; ++i) {
    text(arl[size_t(i)].key);
    text(arl[size_t(i)].value);
  }
  for (long i = 0; i < arl3_nd; ++i) {
    const SentencePair& p = arl3[size_t(i)];
    text(p.en);
    text(p.bg);
    byte(p.en_mark);
    byte(p.bg_mark);
  }
  return h;
}

void BM_load_store(benchmark::State& state) {
  StoreData& d = store_data();
  init_settings(d.data.start_dir());
  size_t peak_over_base = 0, held_over_base = 0;
  StoreStartupReport report;
  for (auto _ : state) {
    state.PauseTiming();
    empty_store();
    size_t base = g_current.load();
    g_peak.store(base);
    // The store's progress lines go to /dev/null.
    std::fflush(stderr);
    int saved = dup(2);
    int null_fd = open("/dev/null", O_WRONLY);
    dup2(null_fd, 2);
    close(null_fd);
    StoreStartup startup;
    startup.data_folder = d.data.alt_dir();
    state.ResumeTiming();
    report = load_store(startup);
    state.PauseTiming();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    peak_over_base = std::max(peak_over_base, g_peak.load() - base);
    held_over_base = g_current.load() - base;
    state.ResumeTiming();
  }
  const uint32_t digest = store_digest();
  std::fprintf(stderr, "store digest: %08x (%ld words, %ld sentences)\n", unsigned(digest),
               report.words, report.sentences);
  state.counters["digest"] = double(digest);
  state.counters["words"] = double(report.words);
  state.counters["sentences"] = double(report.sentences);
  state.counters["peak_x_text"] = double(peak_over_base) / double(d.text_bytes);
  state.counters["peak_MB"] = double(peak_over_base) / 1e6;
  state.counters["text_MB"] = double(d.text_bytes) / 1e6;
  // What the peak is made of: the heap still held after the load (the rest
  // of the peak was a passing need of the load), and in it the word pairs,
  // the sentence pairs and the loaded texts.
  state.counters["held_MB"] = double(held_over_base) / 1e6;
  state.counters["pairs_MB"] = double(arl.capacity() * sizeof(WordPair)) / 1e6;
  state.counters["sentence_pairs_MB"] = double(arl3.capacity() * sizeof(SentencePair)) / 1e6;
  state.counters["texts_MB"] = double(list_text_bytes()) / 1e6;
  // Windows of the text handles taken over all runs (each load's texts may
  // land elsewhere), and pointers that found none.
  state.counters["handle_windows"] = double(text_ref_windows());
  state.counters["handle_side"] = double(text_ref_side_pointers());
  empty_store();
}

// Every file of the data folder read once into memory.
void BM_plain_read_of_the_same_files(benchmark::State& state) {
  StoreData& d = store_data();
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(d.data.alt_dir()))
    if (e.is_regular_file()) files.push_back(e.path());
  size_t bytes = 0;
  for (auto _ : state) {
    std::vector<std::vector<char>> held;
    held.reserve(files.size());
    bytes = 0;
    for (const auto& p : files) {
      std::FILE* f = std::fopen(p.c_str(), "rb");
      if (!f) continue;
      std::fseek(f, 0, SEEK_END);
      long n = std::ftell(f);
      std::fseek(f, 0, SEEK_SET);
      std::vector<char> buf(size_t(std::max(n, 0L)));
      bytes += std::fread(buf.data(), 1, buf.size(), f);
      std::fclose(f);
      held.push_back(std::move(buf));
    }
    benchmark::DoNotOptimize(held.data());
  }
  state.counters["files"] = double(files.size());
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

BENCHMARK(BM_load_store)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_plain_read_of_the_same_files)->Unit(benchmark::kMillisecond)->MinTime(3);

// ------------------------------------------------------------ inlist

struct WordList {
  DataBuilder data;
  std::vector<WordPair> pairs;
  std::vector<std::string> probes;  // present words and absent ones, shuffled
  std::string source;
  WordList() {
    std::string text = testkit::bulgarian_word_list_1251(&source);
    size_t lines = 0;
    for (char c : text) lines += c == '\n';
    data.raw("alt/words.txt", text);
    pairs.resize(lines + 16);
    long n = fl_to_list(pairs, data.alt_dir(), "words.txt", 1, 1, 0);
    pairs.resize(size_t(n));
    std::mt19937 rng(5);
    for (int i = 0; i < 4096; ++i) {
      std::string w = pairs[rng() % pairs.size()].key.get();
      if (i % 4 == 3) w += char(0xFF);  // absent: sorts right after a present word
      probes.push_back(w);
    }
    std::fprintf(stderr, "inlist list: %s, %zu words\n", source.c_str(), pairs.size());
  }
};

WordList& word_list_data() {
  static WordList w;
  return w;
}

// Random words, each searched from the start of the list.
void BM_inlist_random_from_start(benchmark::State& state) {
  WordList& w = word_list_data();
  size_t i = 0;
  long found = 0;
  for (auto _ : state) {
    long index = 0;
    found += inlist(0, w.pairs.data(), long(w.pairs.size()), w.probes[i++ & 4095].c_str(), &index);
    benchmark::DoNotOptimize(index);
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
  state.counters["found_share"] = double(found) / double(state.iterations());
}

// The whole list in order, each search starting where the last one ended
// (how the settings reader walks a sorted table).
void BM_inlist_sorted_walk(benchmark::State& state) {
  WordList& w = word_list_data();
  const long n = long(w.pairs.size());
  long start = 0, looked = 0;
  for (auto _ : state) {
    long index = 0;
    for (long k = 0; k < n; k += 7) {
      inlist(start, w.pairs.data(), n, w.pairs[size_t(k)].key, &index);
      start = index;
      ++looked;
    }
    start = 0;
  }
  state.SetItemsProcessed(looked);
}

// The same words by binary search (find_pair), for comparison.
void BM_find_pair_random(benchmark::State& state) {
  WordList& w = word_list_data();
  size_t i = 0;
  for (auto _ : state) {
    const WordPair* p = find_pair(w.pairs.data(), long(w.pairs.size()), w.probes[i++ & 4095].c_str());
    benchmark::DoNotOptimize(p);
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
}

// The side index of the list: built by the first look-up of a large slice.
void BM_list_index_build(benchmark::State& state) {
  WordList& w = word_list_data();
  for (auto _ : state) {
    reset_list_indexes();
    benchmark::DoNotOptimize(list_index_for(w.pairs.data(), long(w.pairs.size())));
  }
  state.counters["index_MB"] = double(list_index_bytes()) / 1e6;
  state.counters["bytes_per_pair"] = double(list_index_bytes()) / double(w.pairs.size());
}

BENCHMARK(BM_inlist_random_from_start);
BENCHMARK(BM_find_pair_random);
BENCHMARK(BM_inlist_sorted_walk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_list_index_build)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
