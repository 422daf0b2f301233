// English suggestions for unknown words against a 100,000-word list (the
// system's american-english word list when installed, else a synthetic
// list): the time per word (median, 90th percentile, slowest), with and
// without the fuzzy pass, and the same misspellings through hunspell -a
// when hunspell is installed.
//
// BM_RealFolderFirstSuggestion: how often the word a misspelling came from
// is the first suggestion, on the English list of the start folder the
// build makes (build/data_real, with its frequency ranks), beside
// hunspell's first suggestion (en_US) for the same misspellings in the
// same run. Two sets: the held-out one is the 1,000 one-edit misspellings
// the benchmarks above use (words of 5 to 12 letters drawn from the list),
// made from the folder's list; the development set, on which the
// suggestion order was looked at, holds words of English running text on
// every Debian machine (the licence texts and the programs' English
// messages), each once in the order met, with one edit each. Only
// misspellings that both lists reject are counted; a first suggestion
// counts by its word (a "(FALSE POS)" mark after it is no other word).
// WB_FIRST_MISSES=1 prints the misses of both sets.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "foundation/list_reader.h"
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

// `edits` edits of a listed word that the list does not hold; the listed
// words go to `sources` when given.
std::vector<std::string> make_misspellings(const std::vector<WordPair>& pairs, int edits,
                                           std::vector<std::string>* sources = nullptr) {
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
    if (!seen.insert(m).second) continue;
    out.push_back(m);
    if (sources) sources->push_back(w);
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

// ------------------------------------------------ first suggestion

#ifndef WB_REAL_START_DIR
#define WB_REAL_START_DIR ""
#endif

// The words of a text in the order met: runs of ASCII letters, folded.
void words_of(const std::string& text, std::vector<std::string>& out, std::unordered_set<std::string>& seen) {
  std::string w;
  auto flush = [&] {
    if (w.size() >= 3 && seen.insert(w).second) out.push_back(w);
    w.clear();
  };
  for (char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) w += char(c | 0x20);
    else flush();
  }
  flush();
}

std::string read_text(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Standard output of a command (empty when it fails).
std::string command_output(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[1 << 14];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  pclose(p);
  return out;
}

// English running text: the licence texts, then the English messages of
// the programs' Bulgarian catalogues (msgunfmt), files in name order.
std::vector<std::string> english_running_words() {
  namespace fs = std::filesystem;
  std::vector<std::string> words;
  std::unordered_set<std::string> seen;
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator("/usr/share/common-licenses", ec))
    if (e.is_regular_file()) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) words_of(read_text(f), words, seen);
  files.clear();
  for (const auto& e : fs::directory_iterator("/usr/share/locale/bg/LC_MESSAGES", ec))
    if (e.path().extension() == ".mo") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) {
    const std::string po = command_output("msgunfmt '" + f.string() + "' 2>/dev/null");
    std::string ids;
    size_t pos = 0;
    while ((pos = po.find("\nmsgid \"", pos)) != std::string::npos) {
      pos += 8;
      const size_t end = po.find('\n', pos);
      ids += po.substr(pos, end - pos) + " ";
    }
    words_of(ids, words, seen);
  }
  return words;
}

// One edit of an ASCII word: delete, insert, change or swap, by `kind`.
std::string ascii_edit(std::string w, size_t kind, Lcg& rng) {
  const size_t at = rng.below(uint32_t(w.size()));
  const char letter = char('a' + rng.below(26));
  switch (kind % 4) {
    case 0: w.erase(at, 1); break;
    case 1: w.insert(at, 1, letter); break;
    case 2: w[at] = w[at] == letter ? char('a' + (letter - 'a' + 1) % 26) : letter; break;
    default:
      if (at + 1 < w.size()) std::swap(w[at], w[at + 1]);
      else w.erase(at, 1);
  }
  return w;
}

// hunspell -a's first suggestion for each line's word ("" when it has
// none; "*" when it takes the word as correct); empty when it did not run.
std::vector<std::string> hunspell_first(const std::vector<std::string>& words) {
  testkit::TempDir dir;
  std::string text;
  for (const std::string& w : words) text += w + "\n";
  const auto file = dir.write("words.txt", text);
  const std::string out = command_output("hunspell -d en_US -a < '" + file.string() + "' 2>/dev/null");
  std::vector<std::string> first;
  size_t pos = out.find('\n');  // the version line
  while (pos != std::string::npos && first.size() < words.size()) {
    const size_t end = out.find('\n', pos + 1);
    const std::string line = out.substr(pos + 1, end == std::string::npos ? std::string::npos : end - pos - 1);
    pos = end;
    if (line.empty()) continue;
    if (line[0] == '*' || line[0] == '+' || line[0] == '-') first.push_back("*");
    else if (line[0] == '#') first.push_back("");
    else if (line[0] == '&') {
      const size_t colon = line.find(": ");
      const size_t comma = line.find(',', colon);
      first.push_back(colon == std::string::npos ? "" : line.substr(colon + 2, comma == std::string::npos ? std::string::npos : comma - colon - 2));
    }
  }
  if (first.size() != words.size()) first.clear();
  return first;
}

struct FirstSet {
  std::vector<std::string> wrong, right;  // both lists reject every wrong word
  std::vector<std::string> hunspell;      // its first suggestion per word
};

struct FirstWorld {
  std::vector<WordPair> pairs;
  ListText text{};
  FirstSet held_out, running;
  std::string missing;
};

// Keeps the misspellings hunspell rejects too, with its first suggestion;
// false when it did not run.
bool with_hunspell(FirstSet& s) {
  const std::vector<std::string> first = hunspell_first(s.wrong);
  if (first.empty()) return false;
  size_t kept = 0;
  for (size_t i = 0; i < s.wrong.size(); ++i) {
    if (first[i] == "*") continue;
    s.wrong[kept] = s.wrong[i];
    s.right[kept] = s.right[i];
    s.hunspell.push_back(first[i]);
    ++kept;
  }
  s.wrong.resize(kept);
  s.right.resize(kept);
  return true;
}

FirstWorld& first_world() {
  static FirstWorld w = [] {
    namespace fs = std::filesystem;
    FirstWorld w;
    if (!fs::exists(fs::path(WB_REAL_START_DIR) / "settings.txt")) {
      w.missing = "no start folder from Debian data (build/data_real)";
      return w;
    }
    init_settings(WB_REAL_START_DIR);
    w.text = load_list_text(fs::path(WB_REAL_START_DIR) / "alt", "wl_english.txt", 1);
    for_each_list_line(w.text, [&](char* begin, char* end) {
      w.pairs.push_back(split_list_line(begin, end, true));
      return true;
    });
    const long n = long(w.pairs.size());
    w.held_out.wrong = make_misspellings(w.pairs, 1, &w.held_out.right);
    Lcg rng{1187};
    size_t k = 0;
    for (const std::string& word : english_running_words()) {
      if (!find_pair(w.pairs.data(), n, word.c_str())) continue;
      std::string m = ascii_edit(word, k, rng);
      if (m.size() < 2 || find_pair(w.pairs.data(), n, m.c_str())) continue;
      w.running.wrong.push_back(m);
      w.running.right.push_back(word);
      ++k;
    }
    if (!with_hunspell(w.held_out) || !with_hunspell(w.running))
      w.missing = "hunspell with en_US (hunspell, hunspell-en-us) did not run";
    return w;
  }();
  return w;
}

struct FirstShare {
  long words = 0, ours = 0, hunspell = 0;
};

FirstShare first_share(const FirstWorld& w, const FirstSet& s, const char* name, bool misses) {
  FirstShare r;
  for (size_t i = 0; i < s.wrong.size(); ++i) {
    spellcheck(s.wrong[i].c_str(), 0, 0, w.pairs.data(), long(w.pairs.size()));
    const std::string_view shortlist = spelling_sh;
    const std::string_view item = shortlist.substr(0, shortlist.find(" | "));
    const std::string_view top = item.substr(0, item.find(" ("));
    const bool hit = cp1251::icmp(top, s.right[i]) == 0;
    ++r.words;
    r.ours += hit;
    r.hunspell += cp1251::icmp(s.hunspell[i], s.right[i]) == 0;
    if (misses && !hit)
      std::printf("%s miss %-16s %-16s hunspell: %-14s ours: %s\n", name, s.wrong[i].c_str(),
                  s.right[i].c_str(), s.hunspell[i].c_str(), std::string(shortlist.substr(0, 120)).c_str());
  }
  return r;
}

void BM_RealFolderFirstSuggestion(benchmark::State& state) {
  FirstWorld& w = first_world();
  if (!w.missing.empty()) {
    state.SkipWithError(w.missing.c_str());
    return;
  }
  set_deep_spell(1);
  m_glob[0].first = w.pairs.data();
  m_glob[0].count = long(w.pairs.size());
  const bool misses = std::getenv("WB_FIRST_MISSES") != nullptr;
  FirstShare held, running;
  for (auto _ : state) {
    held = first_share(w, w.held_out, "held-out", misses);
    running = first_share(w, w.running, "running", misses);
  }
  auto pct = [](long a, long b) { return b ? 100.0 * double(a) / double(b) : 0.0; };
  state.counters["held_out_words"] = double(held.words);
  state.counters["held_out_ours_pct"] = pct(held.ours, held.words);
  state.counters["held_out_hunspell_pct"] = pct(held.hunspell, held.words);
  state.counters["running_words"] = double(running.words);
  state.counters["running_ours_pct"] = pct(running.ours, running.words);
  state.counters["running_hunspell_pct"] = pct(running.hunspell, running.words);
  state.SetLabel("first-suggestion share, one edit, deep pass on as the folder sets it");
}
BENCHMARK(BM_RealFolderFirstSuggestion)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  compare_with_hunspell();
  return 0;
}
