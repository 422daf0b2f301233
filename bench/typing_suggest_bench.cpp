// Bulgarian suggestions for the words a user makes while typing, on the
// start folder built from Debian's data (build/data_real): list 11 as the
// program loads it, the suggestion memo set aside (every word asked anew).
// Three sets of words, chosen before any tuning:
//   prefixes: every prefix of the first 2,000 words of the held-out prose
//     (build/prose/bg_held_out.txt, which scripts/bench fetches: sentences
//     no list of the start folder was made from), in the order they are
//     typed;
//   a_runs: "а", "аа", ... "ааааа", the keys bench/program_typing.sh types,
//     and runs of 6 to 9 letters of it;
//   misspelt: 1,000 words of the same prose with one edit and 1,000 of 7
//     letters or more with two (deterministic).
// Counters: the words asked and the processor time per word. For
// instruction counts per set:
//   valgrind --tool=callgrind --toggle-collect='*suggest_all*'
//       build/bench/typing_suggest_bench --benchmark_filter=prefixes
// WB_SUGGESTIONS_OUT=FILE writes every word's whole list and its list up
// to the first one-word item (shown room 200), one word a line, to compare
// the answers of two builds byte for byte.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bench/bench_text.h"
#include "bench/quiet_start.h"
#include "foundation/list_store.h"
#include "shell/startup/startup.h"
#include "spelling/bg_suggest.h"
#include "spelling/suggestion_results.h"
#include "text/cp1251.h"

#ifndef WB_REAL_START_DIR
#define WB_REAL_START_DIR ""
#endif
#ifndef WB_HELD_OUT_PROSE
#define WB_HELD_OUT_PROSE ""
#endif

namespace {

using namespace wb;
namespace fs = std::filesystem;

bool cyrillic_word(const std::string& w) {
  return !w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return uint8_t(c) >= 0xC0; });
}

struct Sets {
  std::vector<std::string> prefixes, a_runs, misspelt;
};

Sets make_sets() {
  Sets s;
  const std::string text = cp1251::from_utf8(bench::detail::file_bytes(WB_HELD_OUT_PROSE));
  std::vector<std::string> words;
  std::string cur;
  for (char ch : text) {
    if (uint8_t(ch) >= 0xC0) {
      cur += ch;
    } else {
      if (!cur.empty()) words.push_back(cur);
      cur.clear();
    }
  }
  std::vector<std::string> typed;
  for (size_t i = 0; i < words.size() && typed.size() < 2'000; ++i)
    if (cyrillic_word(words[i])) typed.push_back(words[i]);
  for (const std::string& w : typed)
    for (size_t n = 1; n <= w.size(); ++n) s.prefixes.push_back(w.substr(0, n));
  for (size_t n = 1; n <= 9; ++n) s.a_runs.push_back(std::string(n, '\xE0'));
  std::mt19937 rng(20261215);
  for (size_t i = 0; i < typed.size() && s.misspelt.size() < 1'000; ++i)
    if (typed[i].size() >= 4) s.misspelt.push_back(bench::one_edit(typed[i], int(i), rng));
  for (size_t i = 0, made = 0; i < typed.size() && made < 1'000; ++i)
    if (typed[i].size() >= 7) {
      s.misspelt.push_back(bench::one_edit(bench::one_edit(typed[i], int(i), rng), int(i) + 1, rng));
      ++made;
    }
  return s;
}

struct World {
  bool ready = false;
  Sets sets;
  World() {
    if (!fs::exists(fs::path(WB_REAL_START_DIR) / "settings.txt") || !fs::exists(WB_HELD_OUT_PROSE)) return;
    sets = make_sets();
    if (sets.prefixes.empty()) return;
    bench::start_quietly(WB_REAL_START_DIR);
    ready = true;
  }
};

World& world() {
  static World w;
  return w;
}

double cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Every word's whole list, asked anew.
[[gnu::noinline]] void suggest_all(const std::vector<std::string>& words) {
  for (const std::string& w : words) {
    std::string copy = w;
    spellcheck_bg(11, copy.data(), 0);
  }
}

void write_answers(const char* path) {
  std::ofstream out(path, std::ios::binary);
  const Sets& s = world().sets;
  for (const auto* set : {&s.prefixes, &s.a_runs, &s.misspelt})
    for (const std::string& w : *set) {
      std::string copy = w;
      spellcheck_bg(11, copy.data(), 0);
      out << w << '\t' << gl_suggest_ct << '\t' << spelling_sh << '\t' << spelling_long << '\n';
      copy = w;
      spellcheck_bg_to_first_word(11, copy.data(), 200);
      out << w << '\t' << gl_suggest_ct << '\t' << spelling_sh << '\t' << spelling_long << '\n';
    }
}

void run_set(benchmark::State& state, const std::vector<std::string> Sets::*set) {
  if (!world().ready) return state.SkipWithError("no start folder built from Debian data, or no held-out prose (scripts/bench)");
  SuggestionMemoAside aside;
  const std::vector<std::string>& words = world().sets.*set;
  // The lists' filters and the deep pass's summaries are made at their
  // first use, once a run of the program: not counted (the words asked
  // once before, outside suggest_all).
  for (const std::string& w : words) {
    std::string copy = w;
    spellcheck_bg(11, copy.data(), 0);
  }
  double cpu = 0;
  long runs = 0;
  for (auto _ : state) {
    const double t0 = cpu_ms();
    suggest_all(words);
    cpu += cpu_ms() - t0;
    ++runs;
  }
  state.counters["words"] = double(words.size());
  state.counters["cpu_us_per_word"] = cpu * 1e3 / double(runs) / double(words.size());
}

void BM_prefixes(benchmark::State& state) { run_set(state, &Sets::prefixes); }
void BM_a_runs(benchmark::State& state) { run_set(state, &Sets::a_runs); }
void BM_misspelt(benchmark::State& state) { run_set(state, &Sets::misspelt); }
BENCHMARK(BM_prefixes)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_a_runs)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_misspelt)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (const char* out = std::getenv("WB_SUGGESTIONS_OUT")) {
    if (!world().ready) {
      std::fprintf(stderr, "typing_suggest_bench: no start folder built from Debian data, or no held-out prose (scripts/bench)\n");
      return 1;
    }
    SuggestionMemoAside aside;
    write_answers(out);
    return 0;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
