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
#include "foundation/settings.h"
#include "text/cp1251.h"
#include "bench/alloc_counter.h"
#include "tests/kit/data_builder.h"


namespace {

using namespace wb;
using namespace wb::list_tables;
using testkit::DataBuilder;

// ------------------------------------------------------------ the store

// Per-file entry counts of the generated data folder (b_bulgarian takes
// the whole Bulgarian word list).
constexpr int kWordsPerList = 1000;
constexpr int kWordsPerSet = 400;
constexpr int kWordsPerEnglishList = 1500;
constexpr int kSentencesPerSet = 100;

std::string random_word(std::mt19937& rng, bool cyrillic) {
  std::string w;
  size_t len = 3 + rng() % 10;
  for (size_t i = 0; i < len; ++i)
    w += cyrillic ? char(0xE0 + rng() % 32) : char('a' + rng() % 26);
  return w;
}

// `n` sorted distinct lines "key value" (or the key alone) as 1251 text.
std::string word_list(std::mt19937& rng, int n, bool values, bool cyrillic_keys) {
  std::vector<std::string> keys;
  keys.reserve(size_t(n));
  for (int i = 0; i < n; ++i) keys.push_back(random_word(rng, cyrillic_keys));
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  std::string text;
  for (const std::string& k : keys) {
    text += k;
    if (values) {
      text += ' ';
      text += random_word(rng, true);
    }
    text += "\r\n";
  }
  return text;
}

std::string sentence_list(std::mt19937& rng, int n) {
  std::vector<std::string> lines;
  for (int i = 0; i < n; ++i) {
    std::string en, bg;
    for (int w = 0; w < 6; ++w) {
      en += (w ? "_" : "") + random_word(rng, false);
      bg += (w ? " " : "") + random_word(rng, true);
    }
    lines.push_back(en + ". " + bg + ".");
  }
  std::sort(lines.begin(), lines.end());
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

struct StoreData {
  DataBuilder data;
  size_t files = 0, entries = 0, sentences = 0;
  size_t text_bytes = 0, disk_bytes = 0;
  long word_capacity = 0, sentence_capacity = 0;

  // Writes one list as the store reads it: packed, or plain for the lists
  // the program keeps as plain text.
  void put(const std::string& rel_folder, const char* name, const std::string& text, bool plain) {
    std::filesystem::path rel = std::filesystem::path("alt") / rel_folder;
    std::string bytes = plain ? text : DataBuilder::packed_file(text);
    data.raw(rel / (plain ? std::string(name) + ".txt" : "_" + std::string(name) + ".d"), bytes);
    ++files;
    text_bytes += text.size();
    disk_bytes += bytes.size();
    for (char c : text) entries += c == '\n';
  }

  StoreData() {
    std::mt19937 rng(1102);
    long spare = 0;
    std::string source;
    const std::string bulgarian = testkit::bulgarian_word_list_1251(&source);
    for (int i = 0; i < kBCount; ++i) {
      const BRule& rule = kBRuleOf[size_t(i)];
      if (rule.needs == kNever) continue;
      std::string text = i == b_row::b_bulgarian ? bulgarian : word_list(rng, kWordsPerList, i % 2, i % 3 == 0);
      put("", kBRows[size_t(i)].name, text, rule.always_plain);
      spare += rule.spare == Spare::small ? kSpareSmall : rule.spare == Spare::big ? kSpareBig : 0;
    }
    entries += size_t(kWordsPerList);  // the sorted copy of list 76
    for (int i = 0; i < kCCount; ++i) {
      put("__c", kCRows[size_t(i)].name.c_str(), word_list(rng, kWordsPerSet, true, false), false);
      spare += kSpareSet;
    }
    size_t words_before_sentences = entries;
    auto sentences_into = [&](const char* name) {
      put("__c", name, sentence_list(rng, kSentencesPerSet), false);
    };
    for (const BulkRow& r : kBulkRows) sentences_into(r.name);
    for (const auto& family : kSentenceRows)
      for (const SentenceRow& r : family) sentences_into(r.name.c_str());
    sentences = entries - words_before_sentences;
    entries = words_before_sentences;
    for (int i = 0; i < kMCount; ++i) {
      put("", kMRows[size_t(i)].name, word_list(rng, kWordsPerEnglishList, i % 2, false), false);
      spare += kSpareM;
    }
    // Lists with the same name (rows 25 to 28 of the English lists) were
    // written once per name; the store reads the file once per row.
    word_capacity = long(entries) + spare + 1000;
    sentence_capacity = long(sentences) + long(kSpareSet) * (kBulkCount + 12 * 22) + 1000;
    data.setting("MAX_TOKENS_IN_ALL_DICTIONARIES", std::to_string(word_capacity));
    data.setting("MAX_TOKENS_IN_SENTENCE_DICTIONARIES", std::to_string(sentence_capacity));
    for (const char* key : {"LOAD_B_CORPUS", "LOAD_B_BULGARIAN", "LOAD_B_BULGARIAN_ENGLISH",
                            "LOAD_ENGLISH_RTF", "LOAD_BULGARIAN_RTF", "LOAD_ENGLISH_AUDIO0",
                            "LOAD_ENGLISH_AUDIO1", "LOAD_ENGLISH_AUDIO2", "LOAD_AUDIO8"})
      data.setting(key, "1");
    data.write_settings();
    std::fprintf(stderr,
                 "store data: %zu files, %zu word entries, %zu sentences, %.1f MB text, %.1f MB "
                 "packed (b_bulgarian: %s)\n",
                 files, entries, sentences, double(text_bytes) / 1e6, double(disk_bytes) / 1e6,
                 source.c_str());
  }
};

StoreData& store_data() {
  static StoreData d;
  return d;
}

// The store back to nothing, its memory released.
void empty_store() {
  reset_list_store();
  reset_list_texts();
}

void BM_load_store(benchmark::State& state) {
  StoreData& d = store_data();
  init_settings(d.data.start_dir());
  size_t peak_over_base = 0;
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
    state.ResumeTiming();
  }
  state.counters["words"] = double(report.words);
  state.counters["sentences"] = double(report.sentences);
  state.counters["peak_x_text"] = double(peak_over_base) / double(d.text_bytes);
  state.counters["peak_MB"] = double(peak_over_base) / 1e6;
  state.counters["text_MB"] = double(d.text_bytes) / 1e6;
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
      std::string w = pairs[rng() % pairs.size()].key;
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
