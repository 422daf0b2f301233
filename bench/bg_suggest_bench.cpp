// Bulgarian suggestions without the verdict, for 1,000 misspellings of one
// edit each (deterministic) against the 867,000-form Bulgarian word list
// loaded as b_bulgarian: median time per word with the deep pass off and
// on. When hunspell with its Bulgarian dictionary is installed, the same
// words through "hunspell -d bg_BG -a" for comparison.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_text.h"
#include "foundation/list_store.h"
#include "foundation/list_store_load.h"
#include "foundation/settings.h"
#include "text/cp1251.h"
#include "spelling/bg_suggest.h"
#include "spelling/suggestion_results.h"
#include "tests/kit/data_builder.h"
#include "tests/kit/temp_dir.h"

namespace {

using wb::bench::fortunes_1251;
using wb::bench::one_edit;
using wb::bench::kFortuneDir;

using namespace wb;

struct Data {
  std::string text;                  // the word list, 1251, one word a line
  std::vector<WordPair> pairs;       // sorted keys with rank values
  std::vector<std::string> ranks;
  std::vector<std::string> misspelt;  // 1251
  std::vector<std::string> far;       // two edits, 7 letters or more
  std::string source;
};

bool cyrillic_only(std::string_view w) {
  return std::all_of(w.begin(), w.end(), [](char c) { return uint8_t(c) >= 0xE0; });
}


Data& data() {
  static Data d = [] {
    Data d;
    d.text = testkit::bulgarian_word_list_1251(&d.source);
    std::vector<char*> keys;
    for (size_t i = 0; i < d.text.size();) {
      size_t e = d.text.find('\n', i);
      if (e == std::string::npos) e = d.text.size();
      if (e > i) {
        if (d.text[e - 1] == '\r') d.text[e - 1] = 0;
        keys.push_back(d.text.data() + i);
      }
      if (e < d.text.size()) d.text[e] = 0;
      i = e + 1;
    }
    std::stable_sort(keys.begin(), keys.end(),
                     [](const char* a, const char* b) { return cp1251::icmp(a, b) < 0; });
    std::mt19937 rng(20240501);
    d.ranks.reserve(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) d.ranks.push_back(std::to_string(1 + rng() % 200000));
    d.pairs.reserve(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) d.pairs.push_back({keys[i], d.ranks[i].c_str()});
    // The misspellings: words of 4 letters or more, one edit each.
    std::vector<const char*> pool;
    for (const char* k : keys)
      if (std::strlen(k) >= 4 && std::strlen(k) <= 20 && cyrillic_only(k)) pool.push_back(k);
    for (int i = 0; i < 1000; ++i)
      d.misspelt.push_back(one_edit(pool[rng() % pool.size()], i, rng));
    for (int i = 0; i < 1000; ++i) {
      const char* k = pool[rng() % pool.size()];
      if (std::strlen(k) < 7) {
        --i;
        continue;
      }
      d.far.push_back(one_edit(one_edit(k, i, rng), i + 1, rng));
    }
    return d;
  }();
  return d;
}

void install(int deep) {
  Data& d = data();
  static testkit::DataBuilder settings;
  static bool once = [] {
    settings.setting("DEEP_SPELL", "1");
    settings.write_settings();
    init_settings(settings.start_dir());
    return true;
  }();
  (void)once;
  OP[opt_row::DEEP_SPELL].int_value = deep;
  b_glob[11].first = d.pairs.data();
  b_glob[11].count = long(d.pairs.size());
  gl_fg_bulg_cut = 0;
}

void run_words(benchmark::State& state, int deep) {
  install(deep);
  Data& d = data();
  std::vector<double> us;
  long found = 0;
  for (auto _ : state) {
    us.clear();
    found = 0;
    for (const std::string& m : d.misspelt) {
      std::string w = m;
      auto t0 = std::chrono::steady_clock::now();
      spellcheck_bg(11, w.data(), 0);
      auto t1 = std::chrono::steady_clock::now();
      us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
      found += gl_suggest_ct > 0;
    }
  }
  std::sort(us.begin(), us.end());
  state.counters["median_us"] = us[us.size() / 2];
  state.counters["p90_us"] = us[us.size() * 9 / 10];
  state.counters["max_us"] = us.back();
  state.counters["with_suggestions"] = double(found);
  state.counters["words"] = double(d.pairs.size());
  state.SetLabel(d.source);
}

void BM_SuggestDeepOff(benchmark::State& state) { run_words(state, 0); }
void BM_SuggestDeepOn(benchmark::State& state) { run_words(state, 1); }
BENCHMARK(BM_SuggestDeepOff)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SuggestDeepOn)->Unit(benchmark::kMillisecond)->Iterations(1);

// The deep pass only runs when no edit found a candidate, so one-edit
// misspellings never reach it. Two-edit misspellings of longer words do:
// the median over the words where it ran (no result, or an EXTRA one).
void BM_DeepPassTwoEdits(benchmark::State& state) {
  install(int(state.range(0)));
  Data& d = data();
  std::vector<double> all, deep;
  for (auto _ : state) {
    all.clear();
    deep.clear();
    for (const std::string& m : d.far) {
      std::string w = m;
      auto t0 = std::chrono::steady_clock::now();
      spellcheck_bg(11, w.data(), 0);
      double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
      all.push_back(us);
      if (gl_suggest_ct == 0 || std::strstr(spelling_long, "(EXTRA)")) deep.push_back(us);
    }
  }
  std::sort(all.begin(), all.end());
  std::sort(deep.begin(), deep.end());
  state.counters["median_us"] = all[all.size() / 2];
  state.counters["deep_words"] = double(deep.size());
  if (!deep.empty()) {
    state.counters["deep_median_us"] = deep[deep.size() / 2];
    state.counters["deep_max_us"] = deep.back();
  }
}
BENCHMARK(BM_DeepPassTwoEdits)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// hunspell on the same words: (time with the words - time of an empty run)
// per word, against our median with the deep pass off.
double seconds_of(const std::string& cmd) {
  auto t0 = std::chrono::steady_clock::now();
  int rc = std::system(cmd.c_str());
  auto t1 = std::chrono::steady_clock::now();
  if (rc != 0) return -1;
  return std::chrono::duration<double>(t1 - t0).count();
}

void BM_Hunspell(benchmark::State& state) {
  if (std::system("command -v hunspell >/dev/null 2>&1") != 0 ||
      !std::ifstream("/usr/share/hunspell/bg_BG.dic")) {
    state.SkipWithError("hunspell or hunspell-bg not installed");
    return;
  }
  Data& d = data();
  testkit::TempDir dir;
  std::string words, empty;
  for (const std::string& m : d.misspelt) words += cp1251::to_utf8(m) + "\n";
  auto in = dir.write("words.txt", words);
  auto none = dir.write("empty.txt", empty);
  double total = 0, base = 0;
  for (auto _ : state) {
    base = seconds_of("hunspell -i utf-8 -d bg_BG -a < '" + none.string() + "' > /dev/null");
    total = seconds_of("hunspell -i utf-8 -d bg_BG -a < '" + in.string() + "' > /dev/null");
  }
  const double per_word_us = (total - base) * 1e6 / double(d.misspelt.size());
  state.counters["startup_ms"] = base * 1e3;
  state.counters["per_word_us"] = per_word_us;
  // Our own median for the ratio.
  install(0);
  std::vector<double> us;
  for (const std::string& m : d.misspelt) {
    std::string w = m;
    auto t0 = std::chrono::steady_clock::now();
    spellcheck_bg(11, w.data(), 0);
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(us.begin(), us.end());
  double mean = 0;
  for (double v : us) mean += v;
  mean /= double(us.size());
  state.counters["ours_mean_us"] = mean;
  state.counters["hunspell_over_ours"] = mean > 0 ? per_word_us / mean : 0;
}
BENCHMARK(BM_Hunspell)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
