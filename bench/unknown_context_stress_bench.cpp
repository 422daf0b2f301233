// Stress of unknown words and context stress over varied real Bulgarian
// text (fortunes-bg, the message catalogues and the converted dictionary,
// in 1251; bench_text.h).
//
// Unknown words: the words of the text that the word-form dictionary (a
// generated one of 100,000 lemmas) does not know, stressed by the guess
// with and without the suggestion step (suggestions from the system's
// Bulgarian word list as b_bulgarian, the word forms counting as words as
// after the program's start-up) and listed by make_all_stress.
// Context stress: get_stress_from_conc for every token of a 100,000-token
// main table with a 10,000-entry b_str_concat made of word pairs of the
// text, in text order and in a scattered order that the look-up's cache of
// the last window cannot serve (the worst case). Without fortunes-bg the
// benchmarks say so and skip.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <fstream>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_text.h"
#include "bench/sample_lemmas.h"
#include "foundation/char_classes.h"
#include "foundation/list_reader.h"
#include "foundation/list_store.h"
#include "foundation/settings.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_core.h"
#include "morphology/word_forms.h"
#include "pipeline/tokens/token_tables.h"
#include "spelling/bg_suggest.h"
#include "spelling/bg_verdict.h"
#include "base/live_settings.h"
#include "spelling/stress_guess_source.h"
#include "spelling/suggestion_results.h"
#include "foundation/list_store_load.h"
#include "foundation/list_tables.h"
#include "foundation/list_store_types.h"
#include "stress/context_stress.h"
#include "stress/stress_marks.h"
#include "stress/stress_sets.h"
#include "stress/unknown_stress.h"
#include "tests/kit/data_builder.h"
#include "text/cp1251.h"

namespace wb {
namespace {

using wb::bench::one_edit;
using wb::bench::kFortuneDir;

constexpr int kLemmas = 100000;
constexpr long kTextTokens = 100000;
constexpr size_t kConcEntries = 10000;


std::vector<std::string> words_of(const std::string& text) {
  std::vector<std::string> words;
  for (size_t p = 0; p < text.size();) {
    while (p < text.size() && !ascii_word.has(text[p])) ++p;
    size_t e = p;
    while (e < text.size() && ascii_word.has(text[e])) ++e;
    if (e > p) words.push_back(text.substr(p, e - p));
    p = e;
  }
  return words;
}

bool cyrillic_word(const std::string& w) {
  return !w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return ascii_cyrillic.has(c); });
}

std::string list_text(std::vector<std::pair<std::string, std::string>> rows) {
  std::sort(rows.begin(), rows.end(),
            [](const auto& a, const auto& b) { return cp1251::icmp(a.first, b.first) < 0; });
  std::string t;
  for (const auto& [k, v] : rows) t += k + " " + v + "\r\n";
  return t;
}

struct World {
  testkit::DataBuilder data;
  std::string text;                  // the first kTextTokens words of the corpus
  std::vector<std::string> unknown;  // Cyrillic words of the text the dictionary lacks

  World() {
    const std::string corpus = bench::varied_bulgarian_1251(kTextTokens);
    if (corpus.empty()) return;
    init_ascii_LETTERS_arrays();

    // b_bulgarian from the system word list; b_str_concat from word pairs.
    const std::string words = testkit::bulgarian_word_list_1251();
    std::string bulgarian;
    long lines = 0;
    for (size_t at = 0; at < words.size();) {
      size_t lf = words.find('\n', at);
      if (lf == std::string::npos) lf = words.size();
      if (lf > at) bulgarian.append(words, at, lf - at).append(" ").append(std::to_string(++lines)).append("\r\n");
      at = lf + 1;
    }
    const std::vector<std::string> corpus_words = words_of(corpus);
    pair_list = pair_entries(corpus_words);
    homograph_list = homograph_entries(corpus_words);
    data.setting("MAX_TOKENS_IN_ALL_DICTIONARIES", std::to_string(lines + 500000));
    data.setting("MAX_TOKENS_IN_SENTENCE_DICTIONARIES", "1000");
    data.setting("MAX_WORDS_IN_FILE", std::to_string(kTextTokens * 2 + 4096));
    data.setting("LOAD_B_BULGARIAN", "1");
    data.raw("alt/b_bulgarian.txt", bulgarian);
    data.write_settings();
    init_settings(data.start_dir());
    load_concat(pair_list);

    init_inflection_types();
    init_fixed_stress_tables();
    data.raw("alt/bgtypes2/_a2.txt", make_lemma_file_a2(benchkit::sample_lemma_lines(kLemmas)));
    // The forms count as words in the suggestions, as after the program's
    // start-up (b_bulgarian and the forms differ in size, as in real data).
    set_bulgarian_cut(load_bgmul(data.alt_dir()));

    std::set<std::string> seen;
    for (const std::string& w : corpus_words)
      if (cyrillic_word(w) && w.size() < 64 && GetType(w.c_str()) < 0 && seen.insert(w).second)
        unknown.push_back(w);

    text = corpus;
    make_misspellings(corpus_words);
    std::fprintf(stderr, "unknown words: %zu, b_bulgarian: %ld, misspellings: %zu\n", unknown.size(), lines,
                 misspelled.size());
  }

  // In the system word list (the words of `unknown` the generated word
  // forms lack are mostly there).
  static bool listed(const std::string& w) {
    return find_in_b(list_tables::b_row::b_bulgarian, w.c_str()) != nullptr;
  }
  static bool in_no_list(const std::string& w) { return !listed(w) && GetType(w.c_str()) < 0; }

  // Real misspellings: one edit (a letter dropped, added, changed, or two
  // swapped; bench_text.h) of words of the text that the word list holds,
  // lower-case and of four letters or more, in text order, kept when the
  // result is in no list and not made before; as many as `unknown` holds. Then both in turn in `mixed`, and the share of
  // `unknown` and of `mixed` that no list holds.
  void make_misspellings(const std::vector<std::string>& corpus_words) {
    std::mt19937 rng(20261215);
    std::set<std::string> made;
    for (const std::string& w : corpus_words) {
      if (misspelled.size() >= unknown.size()) break;
      if (!cyrillic_word(w) || w.size() < 4 || w.size() >= 64 || cp1251::is_upper(w[0]) || !listed(w))
        continue;
      const std::string typo = one_edit(w, int(rng() % 4), rng);
      if (cyrillic_word(typo) && in_no_list(typo) && made.insert(typo).second) misspelled.push_back(typo);
    }
    for (size_t i = 0; i < std::max(unknown.size(), misspelled.size()); ++i) {
      if (i < unknown.size()) mixed.push_back(unknown[i]);
      if (i < misspelled.size()) mixed.push_back(misspelled[i]);
    }
    auto share = [](const std::vector<std::string>& words) {
      const auto n = std::count_if(words.begin(), words.end(), in_no_list);
      return words.empty() ? 0.0 : 100.0 * double(n) / double(words.size());
    };
    unknown_in_no_list_pct = share(unknown);
    mixed_in_no_list_pct = share(mixed);
  }
  std::vector<std::string> misspelled, mixed;
  double unknown_in_no_list_pct = 0, mixed_in_no_list_pct = 0;

  using Rows = std::vector<std::pair<std::string, std::string>>;
  Rows pair_list, homograph_list;
  const Rows* loaded = nullptr;

  // Every pair of neighbouring words decides its second word, then its
  // first: nearly every token of the text is a decided word.
  static Rows pair_entries(const std::vector<std::string>& words) {
    std::map<std::string, std::string> rows;
    for (int digit = 2; digit >= 1; --digit)
      for (size_t i = 1; i < words.size() && rows.size() < kConcEntries; ++i) {
        const std::string& decided = digit == 2 ? words[i] : words[i - 1];
        if (!cyrillic_word(words[i]) || !cyrillic_word(words[i - 1])) continue;
        std::string value = decided;
        add_stress(value, (get_ct_stress(value.c_str()) + 1) / 2);
        rows.emplace(cp1251::to_lower(std::to_string(digit) + words[i - 1] + "_" + words[i]), value);
      }
    return Rows(rows.begin(), rows.end());
  }

  // A list as curated ones are: the contexts of chosen words (the 201st to
  // 2,200th most frequent words of two or more syllables of the text, as
  // homographs): the word before, the word after, and both.
  static Rows homograph_entries(const std::vector<std::string>& words) {
    std::map<std::string, long> counts;
    for (const std::string& w : words)
      if (cyrillic_word(w) && get_ct_stress(w.c_str()) >= 2) ++counts[cp1251::to_lower(w)];
    std::vector<std::pair<long, std::string>> by_count;
    for (const auto& [w, n] : counts) by_count.emplace_back(-n, w);
    std::sort(by_count.begin(), by_count.end());
    std::set<std::string> chosen;
    for (size_t i = 200; i < by_count.size() && i < 2200; ++i) chosen.insert(by_count[i].second);
    std::map<std::string, std::string> rows;
    for (size_t i = 1; i + 1 < words.size() && rows.size() < kConcEntries; ++i) {
      const std::string w = cp1251::to_lower(words[i]);
      if (!chosen.count(w) || !cyrillic_word(words[i - 1]) || !cyrillic_word(words[i + 1])) continue;
      std::string value = words[i];
      add_stress(value, 1);
      rows.emplace(cp1251::to_lower("2" + words[i - 1] + "_" + words[i]), value);
      rows.emplace(cp1251::to_lower("1" + words[i] + "_" + words[i + 1]), value);
      rows.emplace(cp1251::to_lower("2" + words[i - 1] + "_" + words[i] + "_" + words[i + 1]), value);
    }
    return Rows(rows.begin(), rows.end());
  }

  void load_concat(const Rows& rows) {
    if (loaded == &rows) return;
    data.raw("alt/b_str_concat.txt", list_text(rows));
    reset_list_store();
    allocate_list_store(option_int(opt_row::MAX_TOKENS_IN_ALL_DICTIONARIES),
                        option_int(opt_row::MAX_TOKENS_IN_SENTENCE_DICTIONARIES));
    fill_arl_arrays(0, data.alt_dir());
    loaded = &rows;
  }
};

World& world() {
  static World w;
  return w;
}

void BM_GuessUnknownWithoutSuggestions(benchmark::State& state) {
  World& w = world();
  if (w.unknown.empty()) return state.SkipWithError("fortunes-bg is not installed");
  set_stress_suggestion_source(nullptr);
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(guess_stress_from_suggestion(w.unknown[i++ % w.unknown.size()].c_str()));
  state.SetItemsProcessed(int64_t(state.iterations()));
  state.counters["words"] = double(w.unknown.size());
}
BENCHMARK(BM_GuessUnknownWithoutSuggestions);

// The words the generated word forms lack; most are in the word list
// ("in_no_list_pct" says how many are not).
void BM_GuessUnknownWithSuggestions(benchmark::State& state) {
  World& w = world();
  if (w.unknown.empty()) return state.SkipWithError("fortunes-bg is not installed");
  install_stress_suggestion_source();
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(guess_stress_from_suggestion(w.unknown[i++ % w.unknown.size()].c_str()));
  set_stress_suggestion_source(nullptr);
  state.SetItemsProcessed(int64_t(state.iterations()));
  state.counters["in_no_list_pct"] = w.unknown_in_no_list_pct;
}
BENCHMARK(BM_GuessUnknownWithSuggestions);

// The same words and as many real misspellings, in turn (World::
// make_misspellings): "in_no_list_pct" of them in no list.
void BM_GuessMixedWithSuggestions(benchmark::State& state) {
  World& w = world();
  if (w.misspelled.empty()) return state.SkipWithError("fortunes-bg is not installed");
  install_stress_suggestion_source();
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(guess_stress_from_suggestion(w.mixed[i++ % w.mixed.size()].c_str()));
  set_stress_suggestion_source(nullptr);
  state.SetItemsProcessed(int64_t(state.iterations()));
  state.counters["in_no_list_pct"] = w.mixed_in_no_list_pct;
  state.counters["misspellings"] = double(w.misspelled.size());
  state.counters["words"] = double(w.mixed.size());
}
BENCHMARK(BM_GuessMixedWithSuggestions);

// The lists' key filters are made at their first look-up, once a run:
// made before the clock runs, so that a count or a time is the guessing
// alone (the first word's guess may not ask the speller).
void make_filters_before_the_clock(const std::string& word) {
  benchmark::DoNotOptimize(guess_stress_from_suggestion(word.c_str()));
  std::string copy = word;
  spellcheck_bg(bg_list::b_bulgarian, copy.data(), 1);
}

// Every unknown word guessed once. Not inlined, so that valgrind
// --tool=callgrind --toggle-collect='*guess_every_unknown_word*' counts the
// guesses alone.
[[gnu::noinline]] void guess_every_unknown_word(const World& w) {
  for (const std::string& word : w.unknown) benchmark::DoNotOptimize(guess_stress_from_suggestion(word.c_str()));
}

// Every unknown word once, with suggestions: a fixed amount of work, for
// instruction counts (valgrind --tool=callgrind, whose slowed clock would
// change the iterations of the timed benchmark above).
void BM_GuessEveryUnknownWordOnce(benchmark::State& state) {
  World& w = world();
  if (w.unknown.empty()) return state.SkipWithError("fortunes-bg is not installed");
  install_stress_suggestion_source();
  make_filters_before_the_clock(w.unknown.front());
  for (auto _ : state) guess_every_unknown_word(w);
  set_stress_suggestion_source(nullptr);
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(w.unknown.size()));
}
BENCHMARK(BM_GuessEveryUnknownWordOnce)->Iterations(1)->Unit(benchmark::kMillisecond);

// Every mixed word (the words the word forms lack and as many real
// misspellings, in turn) guessed once with suggestions: a fixed amount of
// work, timed five times and the median taken (the goal row), so that a
// slow spell of the host moves one take, not the figure. Not inlined, so
// that valgrind --tool=callgrind --toggle-collect='*guess_every_mixed_word*'
// counts the guesses alone (scripts/bench puts the count beside the time).
[[gnu::noinline]] void guess_every_mixed_word(const World& w) {
  for (const std::string& word : w.mixed) benchmark::DoNotOptimize(guess_stress_from_suggestion(word.c_str()));
}

void BM_GuessEveryMixedWordOnce(benchmark::State& state) {
  World& w = world();
  if (w.misspelled.empty()) return state.SkipWithError("fortunes-bg is not installed");
  install_stress_suggestion_source();
  make_filters_before_the_clock(w.mixed.front());
  for (auto _ : state) guess_every_mixed_word(w);
  set_stress_suggestion_source(nullptr);
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(w.mixed.size()));
  state.counters["words"] = double(w.mixed.size());
  state.counters["in_no_list_pct"] = w.mixed_in_no_list_pct;
}
BENCHMARK(BM_GuessEveryMixedWordOnce)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// The same pass once, for valgrind --tool=callgrind
// --toggle-collect='*guess_every_mixed_word*' (scripts/bench): its
// instructions over "words" are the instructions a word takes.
void BM_GuessEveryMixedWordCounted(benchmark::State& state) {
  World& w = world();
  if (w.misspelled.empty()) return state.SkipWithError("fortunes-bg is not installed");
  install_stress_suggestion_source();
  make_filters_before_the_clock(w.mixed.front());
  for (auto _ : state) guess_every_mixed_word(w);
  set_stress_suggestion_source(nullptr);
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(w.mixed.size()));
  state.counters["words"] = double(w.mixed.size());
}
BENCHMARK(BM_GuessEveryMixedWordCounted)->Iterations(1)->Unit(benchmark::kMillisecond);

// The plain read of every mixed word once, as the row above reads them.
void BM_PlainReadEveryMixedWordOnce(benchmark::State& state) {
  World& w = world();
  if (w.mixed.empty()) return state.SkipWithError("fortunes-bg is not installed");
  for (auto _ : state)
    for (const std::string& word : w.mixed)
      benchmark::DoNotOptimize(std::count_if(word.begin(), word.end(), [](char c) { return ascii_word.has(c); }));
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(w.mixed.size()));
}
BENCHMARK(BM_PlainReadEveryMixedWordOnce)->Repetitions(5)->ReportAggregatesOnly(true);

// The plain read of the same words in the same order: each word's letters
// counted, as wc does.
void BM_PlainReadUnknownWords(benchmark::State& state) {
  World& w = world();
  if (w.unknown.empty()) return state.SkipWithError("fortunes-bg is not installed");
  size_t i = 0;
  for (auto _ : state) {
    const std::string& word = w.unknown[i++ % w.unknown.size()];
    benchmark::DoNotOptimize(std::count_if(word.begin(), word.end(), [](char c) { return ascii_word.has(c); }));
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_PlainReadUnknownWords);

// The plain read of the mixed words, in their order.
void BM_PlainReadMixedWords(benchmark::State& state) {
  World& w = world();
  if (w.mixed.empty()) return state.SkipWithError("fortunes-bg is not installed");
  size_t i = 0;
  for (auto _ : state) {
    const std::string& word = w.mixed[i++ % w.mixed.size()];
    benchmark::DoNotOptimize(std::count_if(word.begin(), word.end(), [](char c) { return ascii_word.has(c); }));
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_PlainReadMixedWords);

// FNV-1a over bytes, for the digests of whole outputs.
uint64_t fnv(uint64_t h, std::string_view s) {
  for (char c : s) h = (h ^ uint8_t(c)) * 1099511628211ULL;
  return (h ^ 0xFF) * 1099511628211ULL;  // an end mark between texts
}
constexpr uint64_t kFnvStart = 1469598103934665603ULL;

// The digest of what one(word, h) adds for every word, with and without
// the word forms counting.
template <class One>
uint64_t digest_both_cuts(const std::vector<std::string>& words, One one) {
  const uint8_t saved_cut = gl_fg_bulg_cut;
  uint64_t h = kFnvStart;
  for (uint8_t cut : {uint8_t(0), uint8_t(1)}) {
    gl_fg_bulg_cut = cut;
    for (const std::string& word : words) h = one(word, h);
  }
  gl_fg_bulg_cut = saved_cut;
  return h;
}

// With WB_SUGGESTION_DUMP set, the digests' texts are also written to that
// file, a line per word and cut, for a diff of two builds.
void dump_line(const std::string& word, std::initializer_list<std::string_view> parts) {
  static std::FILE* out = [] {
    const char* path = std::getenv("WB_SUGGESTION_DUMP");
    return path && *path ? std::fopen(path, "wb") : nullptr;
  }();
  if (!out) return;
  std::fprintf(out, "%s\t%d", word.c_str(), int(gl_fg_bulg_cut));
  for (std::string_view p : parts) std::fprintf(out, "\t%.*s", int(p.size()), p.data());
  std::fputc('\n', out);
  std::fflush(out);
}

// The verdict the stress guess asks for, made whole: the guess's own
// source may end it after the first one-word item, which is all it reads.
std::string whole_guess_verdict(const char* word) {
  const auto saved = gl_ALLWAYS_SUGGEST;
  gl_ALLWAYS_SUGGEST = 1;
  glSug[0] = '\0';
  get_lensug(word, glSug, 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  gl_ALLWAYS_SUGGEST = saved;
  return glSug;
}

// A digest printed to standard error and given as two 32-bit counters.
void report_digest(benchmark::State& state, const char* what, uint64_t h, size_t words) {
  state.counters["digest_hi"] = double(h >> 32);
  state.counters["digest_lo"] = double(h & 0xFFFFFFFFu);
  std::fprintf(stderr, "%s digest: %016llx (%zu words)\n", what, static_cast<unsigned long long>(h), words);
}

// The suggestion text and the guess of every unknown word, with and
// without the word forms counting, as one digest: a faster path must give
// it unchanged.
void BM_UnknownSuggestionsDigest(benchmark::State& state) {
  World& w = world();
  if (w.unknown.empty()) return state.SkipWithError("fortunes-bg is not installed");
  uint64_t h = kFnvStart;
  std::string text;
  for (auto _ : state)
    h = digest_both_cuts(w.unknown, [&](const std::string& word, uint64_t h) {
      text = whole_guess_verdict(word.c_str());
      install_stress_suggestion_source();
      const std::string guess = std::to_string(guess_stress_from_suggestion(word.c_str()));
      set_stress_suggestion_source(nullptr);
      dump_line(word, {text, guess});
      return fnv(fnv(h, text), guess);
    });
  report_digest(state, "unknown-word suggestions", h, w.unknown.size());
}
BENCHMARK(BM_UnknownSuggestionsDigest)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same over the first kTextWordsDigested distinct Cyrillic words of the
// text, known or not, as written (capitals kept): the stress guess's
// suggestion text, the guess, and the word list's results as the spelling
// asks them.
constexpr size_t kTextWordsDigested = 5000;
void BM_TextWordsSuggestionsDigest(benchmark::State& state) {
  World& w = world();
  if (w.text.empty()) return state.SkipWithError("fortunes-bg is not installed");
  std::vector<std::string> words;
  std::set<std::string> seen;
  for (const std::string& word : words_of(w.text))
    if (words.size() < kTextWordsDigested && cyrillic_word(word) && word.size() < 64 && seen.insert(word).second)
      words.push_back(word);
  uint64_t h = kFnvStart;
  std::string text, asked;
  for (auto _ : state)
    h = digest_both_cuts(words, [&](const std::string& word, uint64_t h) {
      text = whole_guess_verdict(word.c_str());
      asked = word;
      install_stress_suggestion_source();
      const std::string guess = std::to_string(guess_stress_from_suggestion(word.c_str()));
      set_stress_suggestion_source(nullptr);
      spellcheck_bg(bg_list::b_bulgarian, asked.data(), 1);
      dump_line(word, {text, guess, spelling_sh, spelling_long});
      return fnv(fnv(fnv(fnv(h, text), guess), spelling_sh), spelling_long);
    });
  report_digest(state, "text-word suggestions", h, words.size());
}
BENCHMARK(BM_TextWordsSuggestionsDigest)->Iterations(1)->Unit(benchmark::kMillisecond);

// The bench's own word set (every mixed word: the words the word forms
// lack and the misspellings), with and without the word forms counting:
// the whole verdict the guess asks for, the shortened one it is given, the
// guess, and the word list's whole results. A faster suggestion search
// must leave it unchanged.
void BM_MixedSuggestionsDigest(benchmark::State& state) {
  World& w = world();
  if (w.mixed.empty()) return state.SkipWithError("fortunes-bg is not installed");
  uint64_t h = kFnvStart;
  std::string text, first, asked;
  for (auto _ : state)
    h = digest_both_cuts(w.mixed, [&](const std::string& word, uint64_t h) {
      text = whole_guess_verdict(word.c_str());
      stress_guess_suggestions(word.c_str(), first);
      install_stress_suggestion_source();
      const std::string guess = std::to_string(guess_stress_from_suggestion(word.c_str()));
      set_stress_suggestion_source(nullptr);
      asked = word;
      spellcheck_bg(bg_list::b_bulgarian, asked.data(), 1);
      dump_line(word, {text, first, guess, spelling_sh, spelling_long});
      return fnv(fnv(fnv(fnv(fnv(h, text), first), guess), spelling_sh), spelling_long);
    });
  report_digest(state, "mixed-word suggestions", h, w.mixed.size());
}
BENCHMARK(BM_MixedSuggestionsDigest)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_MakeAllStressUnknown(benchmark::State& state) {
  World& w = world();
  if (w.unknown.empty()) return state.SkipWithError("fortunes-bg is not installed");
  size_t i = 0;
  std::string out;
  for (auto _ : state) benchmark::DoNotOptimize(make_all_stress(w.unknown[i++ % w.unknown.size()].c_str(), out, 1));
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_MakeAllStressUnknown);

void context_every_token(benchmark::State& state, bool homographs) {
  World& w = world();
  if (w.text.empty()) return state.SkipWithError("fortunes-bg is not installed");
  w.load_concat(homographs ? w.homograph_list : w.pair_list);
  smakeR();
  const long tokens = fill_token_table_plain(main_token_table, w.text);
  std::string out;
  long decided = 0;
  uint64_t digest = kFnvStart;
  for (auto _ : state) {
    decided = 0;
    digest = kFnvStart;
    for (const TextToken* t = sen_floorR; t < sen_ndR; ++t) {
      char risk = 0;
      const WordPair* found = get_stress_from_conc(t, out, &risk, 0);
      decided += found != nullptr;
      // What was decided: the entry (its place in the store), the output and the risk mark.
      if (found) digest = fnv(fnv(digest, out), std::to_string(found - arl.data()) + risk);
    }
  }
  state.counters["digest_hi"] = double(digest >> 32);
  state.counters["digest_lo"] = double(digest & 0xFFFFFFFFu);
  std::fprintf(stderr, "context look-up digest (%s): %016llx\n", homographs ? "homographs" : "pairs",
               static_cast<unsigned long long>(digest));
  state.SetItemsProcessed(int64_t(state.iterations()) * tokens);
  state.counters["tokens"] = double(tokens);
  state.counters["decided"] = double(decided);
  state.counters["entries"] = double(b_glob[size_t(conc_list::b_str_concat)].count);
}

// Worst case: a list made of the text's own word pairs.
void BM_ContextStressPairList(benchmark::State& state) { context_every_token(state, false); }
BENCHMARK(BM_ContextStressPairList)->Unit(benchmark::kMillisecond);

// The contexts of 2,000 words of the text.
void BM_ContextStressHomographList(benchmark::State& state) { context_every_token(state, true); }
BENCHMARK(BM_ContextStressHomographList)->Unit(benchmark::kMillisecond);

// The pair list loaded and the text in the main table: its token count, 0
// without the text.
size_t pair_list_table() {
  World& w = world();
  if (w.text.empty()) return 0;
  w.load_concat(w.pair_list);
  smakeR();
  fill_token_table_plain(main_token_table, w.text);
  return size_t(sen_ndR - sen_floorR);
}

// A stride prime to the token count, for walks in a scattered order.
size_t scattered_stride(size_t n) {
  size_t stride = 7919;
  while (std::gcd(stride, n) != 1) ++stride;
  return stride;
}

// The pair list's look-ups in a scattered order (a stride prime to the
// token count): no call finds the window of the one before. Each decision
// is compared with the one the walk in text order gave: "differ" counts
// those that are not the same (entry, output and risk mark).
void BM_ContextStressPairListScattered(benchmark::State& state) {
  const size_t n = pair_list_table();
  if (n == 0) return state.SkipWithError("fortunes-bg is not installed");
  struct Decided {
    const WordPair* entry = nullptr;
    std::string out;
    char risk = 0;
  };
  std::vector<Decided> in_order(n);
  for (size_t i = 0; i < n; ++i) {
    Decided& d = in_order[i];
    d.entry = get_stress_from_conc(sen_floorR + i, d.out, &d.risk, 0);
  }
  const size_t stride = scattered_stride(n);
  std::string out;
  long differ = 0;
  for (auto _ : state) {
    differ = 0;
    for (size_t k = 0, i = 0; k < n; ++k, i = (i + stride) % n) {
      char risk = 0;
      out.clear();
      const WordPair* found = get_stress_from_conc(sen_floorR + i, out, &risk, 0);
      const Decided& d = in_order[i];
      differ += found != d.entry || (found && (out != d.out || risk != d.risk));
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(n));
  state.counters["differ"] = double(differ);
  std::fprintf(stderr, "context look-up, scattered order: %ld of %zu decisions differ from the walk in text order\n",
               differ, n);
}
BENCHMARK(BM_ContextStressPairListScattered)->Unit(benchmark::kMillisecond);

// One walk over the main table in the scattered order; the number of
// decisions. Not inlined, so that valgrind --tool=callgrind
// --toggle-collect='*scattered_walk*' counts the look-ups alone.
[[gnu::noinline]] long scattered_walk(size_t n, size_t stride) {
  std::string out;
  long decided = 0;
  for (size_t k = 0, i = 0; k < n; ++k, i = (i + stride) % n) {
    char risk = 0;
    decided += get_stress_from_conc(sen_floorR + i, out, &risk, 0) != nullptr;
  }
  return decided;
}

// The scattered walk once: a fixed amount of work, for instruction counts.
void BM_ContextScatteredOnce(benchmark::State& state) {
  const size_t n = pair_list_table();
  if (n == 0) return state.SkipWithError("fortunes-bg is not installed");
  // The lists' key index is made at the first look-up: made here.
  std::string out;
  get_stress_from_conc(sen_floorR, out, nullptr, 0);
  long decided = 0;
  for (auto _ : state) decided = scattered_walk(n, scattered_stride(n));
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(n));
  state.counters["decided"] = double(decided);
}
BENCHMARK(BM_ContextScatteredOnce)->Iterations(1)->Unit(benchmark::kMillisecond);

// The plain read beside it: the same tokens in the same scattered order,
// each word's letters counted.
void BM_PlainWalkScattered(benchmark::State& state) {
  World& w = world();
  if (w.text.empty()) return state.SkipWithError("fortunes-bg is not installed");
  smakeR();
  fill_token_table_plain(main_token_table, w.text);
  const size_t n = size_t(sen_ndR - sen_floorR);
  const size_t stride = scattered_stride(n);
  for (auto _ : state) {
    long letters = 0;
    for (size_t k = 0, i = 0; k < n; ++k, i = (i + stride) % n)
      for (const char* c = sen_floorR[i].word; *c; ++c) letters += ascii_word.has(*c);
    benchmark::DoNotOptimize(letters);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(n));
}
BENCHMARK(BM_PlainWalkScattered)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wb

BENCHMARK_MAIN();
