// English entries at their real size: Debian's English-Bulgarian dictionary
// (about 28,000 headwords, converted into the build folder by
// tools/dictd_to_b_en_bg) loaded into the list store; the look-up and full
// print of an entry into an in-memory pane, the one-line entry, and the
// neighbourhood listing of 110 entries on each side. Without the converted
// file a generated dictionary of 32,000 entries stands in (the label says
// which).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "dictionary/dictionary_state.h"
#include "dictionary/entry_printers.h"
#include "dictionary/entry_writers.h"
#include "dictionary/neighbourhood.h"
#include "foundation/list_store.h"
#include "foundation/settings.h"
#include "platform/rich_pane.h"
#include "base/live_settings.h"
#include "tests/kit/data_builder.h"

namespace {

using namespace wb;

// Measures three ways of showing a dictionary entry, all drawing on one Dictionary that is built
// on first use and then shared. Its constructor writes the list and settings, initialises the
// settings, allocates the list store and fills the global b_glob lists, and each step relies on
// the one before. The benchmarks then cycle through headwords sampled from the loaded list and
// label their results with its source and size.
constexpr int kBEnBg = 2;

// Keys are 4 to 11 random letters followed by the loop index, so two equal stems still give
// different keys: "abcd" at 5 and at 17 become "abcd5" and "abcd17". The fixed seed repeats the
// same text on every run.
std::string synthetic_dictionary() {
  std::mt19937 rng(7);
  std::vector<std::string> keys;
  for (int i = 0; i < 32000; ++i) {
    std::string k;
    for (size_t n = 4 + rng() % 8; n > 0; --n) k += char('a' + rng() % 26);
    keys.push_back(k + std::to_string(i));
  }
  std::sort(keys.begin(), keys.end());
  std::string text;
  for (const std::string& k : keys)
    text += k + " [k\xFDt] n # \xEA\xEE\xF2\xEA\xE0 (a cat) # \xEA\xEE\xF2\xE0\xF0\xE0\xEA @ v # "
                "\xE2\xE4\xE8\xE3\xE0\xEC\r\n";
  return text;
}

struct Dictionary {
  testkit::DataBuilder data;
  std::vector<std::string> words;
  std::string source;

  Dictionary() {
    std::string text;
    std::ifstream in(WB_EN_BG_LIST, std::ios::binary);
    if (in) {
      std::ostringstream s;
      s << in.rdbuf();
      text = s.str();
      source = "dict-freedict-eng-bul";
    } else {
      text = synthetic_dictionary();
      source = "synthetic";
    }
    data.raw("alt/b_en_bg.txt", text);
    data.setting("MAX_TOKENS_IN_ALL_DICTIONARIES", "2000000");
    data.setting("MAX_TOKENS_IN_SENTENCE_DICTIONARIES", "1000");
    data.write_settings();
    init_settings(data.start_dir());
    // The sizes come from the options, so the settings must be initialised before this and the
    // store allocated before it is filled.
    allocate_list_store(option_int(opt_row::MAX_TOKENS_IN_ALL_DICTIONARIES),
                        option_int(opt_row::MAX_TOKENS_IN_SENTENCE_DICTIONARIES));
    fill_arl_arrays(0, data.alt_dir());
    const ListInfo& l = b_glob[kBEnBg];
    std::mt19937 rng(11);
    // Draws with replacement, so a headword can occur twice. The count test avoids a remainder by
    // zero on an empty list.
    for (int i = 0; i < 1000 && l.count > 0; ++i) words.push_back(l.first[rng() % size_t(l.count)].key.get());
    gl_MAX_DEFINITION_LENGTH = 8000;
  }
};

// Each benchmark calls this before its timed loop, which keeps the loading out of the figures.
Dictionary& dictionary() {
  static Dictionary d;
  return d;
}

void label(benchmark::State& state) {
  const Dictionary& d = dictionary();
  state.SetLabel(d.source + ", " + std::to_string(b_glob[kBEnBg].count) + " entries");
}

void BM_LookupAndFullPrint(benchmark::State& state) {
  Dictionary& d = dictionary();
  platform::MemoryRichPane pane;
  size_t i = 0;
  for (auto _ : state) {
    // Clearing happens inside the loop, so its cost is part of the measured time.
    pane.set_text(u"");
    balloon.clear();
    print_multiline_english_definition_to_re(&pane, d.words[i++ % d.words.size()].c_str());
    benchmark::DoNotOptimize(pane.text_length());
  }
  label(state);
}
BENCHMARK(BM_LookupAndFullPrint);

void BM_OneLineEntry(benchmark::State& state) {
  Dictionary& d = dictionary();
  platform::MemoryRichPane pane;
  size_t i = 0;
  for (auto _ : state) {
    pane.set_text(u"");
    // The result is dereferenced unchecked, which relies on the words having been taken from this
    // same list.
    const WordPair* e = find_in_b(kBEnBg, d.words[i++ % d.words.size()].c_str());
    benchmark::DoNotOptimize(WriteOneColoredLine(&pane, *e, u"", kNoRank, true, 0));
  }
  label(state);
}
BENCHMARK(BM_OneLineEntry);

void BM_Neighbourhood110(benchmark::State& state) {
  Dictionary& d = dictionary();
  const ListInfo& l = b_glob[kBEnBg];
  size_t i = 0;
  for (auto _ : state) {
    ChunkMark m;
    // The returned string is built and freed in each iteration, so both are timed.
    std::string text = GetRichChunk(d.words[i++ % d.words.size()].c_str(), l.first, l.count, 110, &m);
    benchmark::DoNotOptimize(text.data());
  }
  label(state);
}
BENCHMARK(BM_Neighbourhood110);

}  // namespace

BENCHMARK_MAIN();
