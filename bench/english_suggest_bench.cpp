// English suggestions for unknown words against a 100,000-word list (the
// system's american-english word list when installed, else a synthetic
// list): the time per word (median, 90th percentile, slowest), with and
// without the fuzzy pass, and the same misspellings through hunspell -a
// when hunspell is installed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "foundation/list_store_types.h"
#include "foundation/settings.h"
#include "text/cp1251.h"
#include "spelling/english_suggest.h"
#include "tests/kit/data_builder.h"

namespace {

using namespace wb;
using Clock = std::chrono::steady_clock;

constexpr const char* kWordFile = "/usr/share/dict/american-english";
constexpr size_t kWords = 100000;
constexpr size_t kMisspellings = 1000;

// A small deterministic generator (the same words on every run).
struct Lcg {
  uint64_t s;
  uint32_t next() {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    return uint32_t(s >> 33);
  }
  uint32_t below(uint32_t n) { return next() % n; }
};

struct Corpus {
  std::string source;
  std::deque<std::string> texts;
  std::vector<WordPair> pairs;
  std::vector<std::string> misspellings;  // one edit each
  std::vector<std::string> far;           // two edits each
};

std::vector<std::string> read_words() {
  std::vector<std::string> words;
  std::ifstream in(kWordFile);
  std::string line;
  while (words.size() < kWords && std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) words.push_back(cp1251::from_utf8(line));
  }
  return words;
}

std::vector<std::string> synthetic_words() {
  Lcg rng{7};
  std::vector<std::string> words;
  while (words.size() < kWords) {
    std::string w;
    size_t len = 3 + rng.below(10);
    for (size_t i = 0; i < len; ++i) w += char('a' + rng.below(26));
    words.push_back(w);
  }
  return words;
}

bool plain_lower(const std::string& w) {
  return std::all_of(w.begin(), w.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// `edits` edits of a listed word that the list does not hold.
std::vector<std::string> make_misspellings(const std::vector<WordPair>& pairs, int edits) {
  Lcg rng{2024u + uint64_t(edits)};
  std::vector<std::string> out;
  std::unordered_set<std::string> seen;
  while (out.size() < kMisspellings) {
    const std::string w = pairs[rng.below(uint32_t(pairs.size()))].key.get();
    if (w.size() < 5 || w.size() > 12 || !plain_lower(w)) continue;
    std::string m = w;
    for (int e = 0; e < edits; ++e) {
      size_t at = rng.below(uint32_t(m.size()));
      char letter = char('a' + rng.below(26));
      switch ((out.size() + size_t(e)) % 4) {
        case 0: m.erase(at, 1); break;
        case 1: m.insert(at, 1, letter); break;
        case 2: m[at] = letter; break;
        case 3:
          if (at + 1 >= m.size()) --at;
          std::swap(m[at], m[at + 1]);
          break;
      }
    }
    if (m == w || find_pair(pairs.data(), long(pairs.size()), m.c_str())) continue;
    if (seen.insert(m).second) out.push_back(m);
  }
  return out;
}

Corpus& corpus() {
  static Corpus c = [] {
    Corpus c;
    std::vector<std::string> words = read_words();
    c.source = kWordFile;
    if (words.size() < kWords / 2) {
      words = synthetic_words();
      c.source = "synthetic";
    }
    // Values are ranks, spread over the list.
    Lcg rng{99};
    for (const std::string& w : words) {
      const char* key = c.texts.emplace_back(w).c_str();
      const char* value = c.texts.emplace_back(std::to_string(1 + rng.below(200000))).c_str();
      c.pairs.push_back({key, value});
    }
    std::stable_sort(c.pairs.begin(), c.pairs.end(), [](const WordPair& a, const WordPair& b) {
      return cp1251::icmp(a.key, b.key) < 0;
    });
    m_glob[0].first = c.pairs.data();  // checked as wl_english
    m_glob[0].count = long(c.pairs.size());
    c.misspellings = make_misspellings(c.pairs, 1);
    c.far = make_misspellings(c.pairs, 2);
    return c;
  }();
  return c;
}

// DEEP_SPELL from a settings file of its own.
void set_deep_spell(int value) {
  static testkit::DataBuilder d;
  d.setting("DEEP_SPELL", std::to_string(value));
  d.write_settings();
  reset_settings();
  init_settings(d.start_dir());
}

void per_word(benchmark::State& state, int deep, const std::vector<std::string>& words) {
  Corpus& c = corpus();
  set_deep_spell(deep);
  std::vector<double> us;
  size_t i = 0;
  long found = 0;
  for (auto _ : state) {
    const std::string& w = words[i++ % words.size()];
    auto t0 = Clock::now();
    spellcheck(w.c_str(), 0, 0, c.pairs.data(), long(c.pairs.size()));
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    found += gl_suggest_ct > 0;
    benchmark::DoNotOptimize(spelling_sh);
  }
  std::sort(us.begin(), us.end());
  state.counters["median_us"] = us[us.size() / 2];
  state.counters["p90_us"] = us[us.size() * 9 / 10];
  state.counters["max_us"] = us.back();
  state.counters["with_suggestions_pct"] = 100.0 * double(found) / double(us.size());
  state.counters["list_words"] = double(c.pairs.size());
  state.SetLabel(c.source);
  state.SetItemsProcessed(int64_t(state.iterations()));
}

void BM_EnglishSuggest(benchmark::State& state) { per_word(state, 0, corpus().misspellings); }
BENCHMARK(BM_EnglishSuggest)->Iterations(kMisspellings * 3);

// Two edits: many words have no one-edit candidate, so the fuzzy pass walks
// the whole list for them.
void BM_EnglishSuggestTwoEdits(benchmark::State& state) { per_word(state, 0, corpus().far); }
BENCHMARK(BM_EnglishSuggestTwoEdits)->Iterations(kMisspellings);

void BM_EnglishSuggestTwoEditsDeep(benchmark::State& state) { per_word(state, 1, corpus().far); }
BENCHMARK(BM_EnglishSuggestTwoEditsDeep)->Iterations(kMisspellings);

// Wall time of one hunspell -a run over a file; negative when it fails.
double hunspell_seconds(const std::filesystem::path& input) {
  std::string cmd = "hunspell -d en_US -a < '" + input.string() + "' 2>/dev/null";
  auto t0 = Clock::now();
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  char buf[4096];
  size_t lines = 0;
  while (fgets(buf, sizeof buf, p)) ++lines;
  int rc = pclose(p);
  double s = std::chrono::duration<double>(Clock::now() - t0).count();
  return rc == 0 && lines > 0 ? s : -1;
}

void compare_with_hunspell() {
  Corpus& c = corpus();
  set_deep_spell(0);
  auto t0 = Clock::now();
  for (const std::string& w : c.misspellings)
    spellcheck(w.c_str(), 0, 0, c.pairs.data(), long(c.pairs.size()));
  const double ours = std::chrono::duration<double>(Clock::now() - t0).count();
  std::printf("\nspellcheck: %zu misspellings in %.1f ms (%.1f us per word) over %zu words (%s)\n",
              c.misspellings.size(), ours * 1e3, ours * 1e6 / double(c.misspellings.size()),
              c.pairs.size(), c.source.c_str());

  if (std::system("command -v hunspell > /dev/null 2>&1") != 0) {
    std::printf("hunspell: not installed, no comparison\n");
    return;
  }
  testkit::TempDir dir;
  std::string words, empty = "\n";
  for (const std::string& w : c.misspellings) words += cp1251::to_utf8(w) + "\n";
  const auto batch = dir.write("misspellings.txt", words);
  const auto blank = dir.write("empty.txt", empty);
  const double start = hunspell_seconds(blank);
  const double total = hunspell_seconds(batch);
  if (start < 0 || total < 0) {
    std::printf("hunspell: did not run (en_US dictionary missing?)\n");
    return;
  }
  const double net = std::max(total - start, 1e-9);
  std::printf("hunspell -a: %.1f ms in all, %.1f ms start-up, %.1f ms for the words "
              "(%.1f us per word)\n",
              total * 1e3, start * 1e3, net * 1e3, net * 1e6 / double(c.misspellings.size()));
  std::printf("ratio hunspell / spellcheck (words only): %.2f\n", net / ours);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  compare_with_hunspell();
  return 0;
}
