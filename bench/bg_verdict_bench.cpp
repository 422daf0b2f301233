// Verdicts on known words over the real-size Bulgarian word list (about
// 867,000 words with frequency ranks in b_bulgarian), as a text run makes
// them: with the main window active (no text for a known word) and with the
// dictionary window active (the rank and analyses text written).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "foundation/list_reader.h"
#include "foundation/list_store.h"
#include "foundation/settings.h"
#include "base/live_settings.h"
#include "base/window_switches.h"
#include "spelling/bg_verdict.h"
#include "tests/kit/data_builder.h"

namespace {

using namespace wb;

struct Store {
  testkit::DataBuilder data;
  std::vector<std::string> known;  // words of the list, shuffled
  Store() {
    std::string source;
    const std::string words = testkit::bulgarian_word_list_1251(&source);
    std::string text;
    text.reserve(words.size() * 2);
    long lines = 0;
    for (size_t at = 0; at < words.size();) {
      size_t lf = words.find('\n', at);
      if (lf == std::string::npos) lf = words.size();
      if (lf > at) {
        text.append(words, at, lf - at).append(" ").append(std::to_string(++lines)).append("\r\n");
      }
      at = lf + 1;
    }
    data.setting("MAX_TOKENS_IN_ALL_DICTIONARIES", std::to_string(lines + 400000));
    data.setting("MAX_TOKENS_IN_SENTENCE_DICTIONARIES", "1000");
    data.raw("alt/b_bulgarian.txt", text);
    data.write_settings();
    init_settings(data.start_dir());
    allocate_list_store(option_int(opt_row::MAX_TOKENS_IN_ALL_DICTIONARIES),
                        option_int(opt_row::MAX_TOKENS_IN_SENTENCE_DICTIONARIES));
    fill_arl_arrays(0, data.alt_dir());
    const ListInfo& b = b_glob[11];
    std::mt19937 rng(11);
    for (int i = 0; i < 4096; ++i) known.emplace_back(b.first[rng() % size_t(b.count)].key);
    std::fprintf(stderr, "b_bulgarian: %s, %ld words\n", source.c_str(), b.count);
  }
};

Store& store() {
  static Store s;
  return s;
}

void run(benchmark::State& state, uint8_t spelling_mode) {
  Store& s = store();
  gl_SPELLING_MODE = spelling_mode;
  size_t i = 0;
  long known_ct = 0;
  for (auto _ : state) {
    COLORREF colour;
    uint8_t latin, known, upper, user;
    const char* rank = "0";
    int n = get_lensug(s.known[i++ & 4095].c_str(), glSug, 0, &colour, &latin, &known, &rank,
                       &upper, &user);
    benchmark::DoNotOptimize(n);
    known_ct += known;
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
  state.counters["known_share"] = double(known_ct) / double(state.iterations());
}

// The main window's text run: known words get no text.
void BM_verdict_known_main_window(benchmark::State& state) { run(state, 1); }
// The dictionary window: the rank and analyses are written.
void BM_verdict_known_dictionary_window(benchmark::State& state) { run(state, 0); }

BENCHMARK(BM_verdict_known_main_window);
BENCHMARK(BM_verdict_known_dictionary_window);

}  // namespace

BENCHMARK_MAIN();
