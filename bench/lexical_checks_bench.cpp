// The lexical checks of the punctuation block (comparatives, щ/ш, split
// words and risky combinations, capitals inside a sentence, OCR letter
// pairs, wrong imperatives, X Y X, verb forms, word order, adjective and
// noun agreement, commas) over 100,000 tokens of varied real text
// (bench_text.h), with the real word list as b_bulgarian and the word forms of
// the start folder the build makes from Debian's data. tokens_per_second
// is the figure to read (the goal: at least 1 M tokens/s). The pair lists
// (risky and misspelt pairs) have no Debian
// source and stay empty; the capitalised words of the word list stand for
// the normally capitalised ones. BM_LexicalFigures runs each check once over the
// fortunes texts and counts its report lines (findings) per check; with
// WB_LEXICAL_SAMPLE=<file> it writes the lines there for reading.

#include <benchmark/benchmark.h>

#include <deque>
#include <sstream>

#include "bench/report_bench_world.h"
#include "pipeline/checks/agreement_checks.h"
#include "pipeline/checks/comma_checks.h"
#include "pipeline/checks/lexical_checks.h"
#include "pipeline/checks/noun_sequence_checks.h"
#include "pipeline/checks/punctuation_block.h"
#include "pipeline/checks/verb_form_checks.h"
#include "pipeline/checks/word_order_checks.h"

using namespace wb;

namespace {

struct World : bench::ReportWorld {
  std::vector<WordPair> two_letters, capit;

  World() {
    // The list's own capitalised words stand for the normally capitalised ones.
    for (const WordPair& k : pairs)
      if (ascii_cyrillic_upper.has(k.key[0])) capit.push_back(k);
    b_glob[list_tables::b_list_row("b_bulgarian_capit")].first = capit.data();
    b_glob[list_tables::b_list_row("b_bulgarian_capit")].count = long(capit.size());
    gl_FIND_PO_NAI = gl_FIND_SHT_SH = gl_FIND_SH_SHT = gl_FIND_NO_STOP = gl_FIND_TWO_LETTERS = 1;
    gl_FIND_TWO_NOUNS = 1;
    two_letters = {{"п"_cp.data(), "л"_cp.data()}, {"и"_cp.data(), "н"_cp.data()}};
    b_glob[list_tables::b_list_row("b_bulgarian_two_letters")].first = two_letters.data();
    b_glob[list_tables::b_list_row("b_bulgarian_two_letters")].count = long(two_letters.size());
  }
};

World& world() {
  static World w;
  return w;
}

// Words of a blank-separated UTF-8 text, in 1251.
std::vector<std::string> bench_words(std::string_view utf8) {
  std::vector<std::string> out;
  std::istringstream in{std::string(utf8)};
  std::string w;
  while (in >> w) out.push_back(cp1251::from_utf8(w));
  return out;
}
std::vector<WordPair> sorted_pairs(const std::vector<std::string>& keys) {
  std::vector<WordPair> out;
  for (const std::string& k : keys) out.push_back({k.c_str(), nullptr});
  std::sort(out.begin(), out.end(),
            [](const WordPair& a, const WordPair& b) { return cp1251::icmp(a.key, b.key) < 0; });
  return out;
}

// The word-order checks read prepositions (b_bulgarian_comma1) and
// imperative-only words, which have no Debian source. When no one else
// filled them: the common prepositions below, and the forms whose one
// reading is an imperative.
constexpr std::string_view kCommonPrepositions[] = {
    "без"_cp,   "в"_cp,      "във"_cp,    "вместо"_cp, "върху"_cp,  "до"_cp,     "за"_cp,    "зад"_cp,
    "из"_cp,    "измежду"_cp, "към"_cp,   "край"_cp,   "между"_cp,  "на"_cp,     "над"_cp,   "наместо"_cp,
    "около"_cp, "освен"_cp,  "от"_cp,     "отвъд"_cp,  "отсам"_cp,  "оттатък"_cp, "по"_cp,   "под"_cp,
    "покрай"_cp, "поради"_cp, "пред"_cp,  "преди"_cp,  "през"_cp,   "при"_cp,    "против"_cp, "пряко"_cp,
    "с"_cp,     "сред"_cp,   "срещу"_cp,  "със"_cp,    "след"_cp,   "спрямо"_cp, "у"_cp,    "чрез"_cp,
};
std::deque<std::string> order_keys;  // the pairs point into it
std::vector<WordPair> prepositions, imperatives;
void install(int row, std::vector<WordPair>& pairs) {
  std::sort(pairs.begin(), pairs.end(), [](const WordPair& a, const WordPair& b) { return cp1251::icmp(a.key, b.key) < 0; });
  pairs.erase(std::unique(pairs.begin(), pairs.end(),
                          [](const WordPair& a, const WordPair& b) { return cp1251::icmp(a.key, b.key) == 0; }),
              pairs.end());
  b_glob[row].first = pairs.data();
  b_glob[row].count = long(pairs.size());
}
void word_order_lists() {
  static const bool done = [] {
    if (const int row = list_tables::b_list_row("b_bulgarian_comma1"); b_glob[row].count == 0) {
      for (std::string_view w : kCommonPrepositions) prepositions.push_back({order_keys.emplace_back(w).c_str(), nullptr});
      install(row, prepositions);
    }
    if (const int row = list_tables::b_list_row("b_str_verb_imperative_only"); b_glob[row].count == 0) {
      for (long i = 0; i < bgmul_ct; ++i) {
        const WordForm& r = bgmul_bottom[i];
        if (!r.analyses() && ascii_verb[r.type()] && (r.suf() == 18 || r.suf() == 19))
          imperatives.push_back({order_keys.emplace_back(r.form()).c_str(), nullptr});
      }
      install(row, imperatives);
    }
    return true;
  }();
  (void)done;
}

struct Check {
  const char* name;
  void (*run)(PunctuationPass&);
};
// The comma lists have no Debian source either, and the start folder has
// none: the missing-comma check runs without them. With
// WB_COMMA_STAND_IN=1 it runs with stand-ins, installed only while it
// runs: the common prepositions (b_bulgarian_comma1) and the relative
// words and subordinating conjunctions (b_bulgarian_comma2).
void missing_commas(PunctuationPass& p) {
  static const bool stand_in = getenv("WB_COMMA_STAND_IN") != nullptr;
  if (!stand_in) {
    commas::missing_commas(p);
    return;
  }
  static const std::vector<std::string> first = bench_words(
      "без в във до за зад към между на над от по под пред през при с със след срещу чрез около "
      "покрай заради поради преди вместо спрямо сред");
  static const std::vector<std::string> second = bench_words(
      "който която което които когото комуто чийто чиято чието чиито където накъдето откъдето "
      "докъдето когато докато щом ако че защото понеже каквото какъвто каквато каквито");
  static std::vector<WordPair> first_pairs = sorted_pairs(first), second_pairs = sorted_pairs(second);
  const int row1 = list_tables::b_list_row("b_bulgarian_comma1"), row2 = list_tables::b_list_row("b_bulgarian_comma2");
  const auto saved1 = b_glob[row1], saved2 = b_glob[row2];
  b_glob[row1].first = first_pairs.data();
  b_glob[row1].count = long(first_pairs.size());
  b_glob[row2].first = second_pairs.data();
  b_glob[row2].count = long(second_pairs.size());
  commas::missing_commas(p);
  b_glob[row1] = saved1;
  b_glob[row2] = saved2;
}

const Check kChecks[] = {
    {"comparatives", lexical::comparatives},
    {"sht_for_sh", lexical::sht_for_sh},
    {"sh_for_sht", lexical::sh_for_sht},
    {"split_words", lexical::split_words},
    {"risky_combinations", lexical::risky_combinations},
    {"capitals", lexical::capitals_inside_sentence},
    {"ocr_pairs", lexical::ocr_letter_pairs},
    {"consecutive_nouns", nouns::consecutive_nouns},
    {"wrong_imperative", PUNC_wrong_imperative},
    {"xyx", lexical::repeated_around_word},
    {"adjective_noun", agreement::adjective_noun},
    {"missing_commas", missing_commas},
    {"superfluous_commas", commas::superfluous_commas},
    {"sum_plus_noun_verb", PUNC_sum_plus_noun_verb},
    {"sa", PUNC_sa},
    {"sa2", PUNC_sa2},
    {"suffix21", PUNC_suffix21},
    {"preposition_verb", [](PunctuationPass& p) { word_order_lists(), word_order::preposition_before_verb(p); }},
    {"da_non_verb", [](PunctuationPass& p) { word_order_lists(), word_order::da_before_non_verb(p); }},
    {"verb_e", [](PunctuationPass& p) { word_order_lists(), word_order::verb_before_e(p); }},
    {"suspicious", [](PunctuationPass& p) { word_order_lists(), word_order::suspicious_expressions(p); }},
    {"two_prepositions", [](PunctuationPass& p) { word_order_lists(), word_order::adjacent_prepositions(p); }},
    {"ne_noun", [](PunctuationPass& p) { word_order_lists(), word_order::ne_before_definite_noun(p); }},
};

void BM_LexicalChecks(benchmark::State& state) {
  World& w = world();
  if (!w.ready()) {
    state.SkipWithError("fortunes-bg or wbulgarian is not installed");
    return;
  }
  const bench::PreparedRun& p = bench::prepared_tokens(w, state.range(0));
  TextRun* run = p.run.get();
  PunctuationPass pass(*run);
  for (auto _ : state) {
    state.PauseTiming();
    w.report.set_text(u"");
    state.ResumeTiming();
    for (const Check& c : kChecks) c.run(pass);
  }
  state.counters["tokens"] = double(p.tokens);
  state.counters["tokens_per_second"] =
      benchmark::Counter(double(p.tokens), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["word_forms"] = double(w.word_forms);
}
BENCHMARK(BM_LexicalChecks)->Arg(100'000)->Unit(benchmark::kMillisecond);

// Each check alone over 100,000 tokens.
void BM_OneLexicalCheck(benchmark::State& state) {
  World& w = world();
  if (!w.ready()) {
    state.SkipWithError("fortunes-bg or wbulgarian is not installed");
    return;
  }
  TextRun* run = bench::prepared_tokens(w, 100'000).run.get();
  const Check& check = kChecks[size_t(state.range(0))];
  state.SetLabel(check.name);
  PunctuationPass pass(*run);
  for (auto _ : state) {
    state.PauseTiming();
    w.report.set_text(u"");
    state.ResumeTiming();
    check.run(pass);
  }
}
BENCHMARK(BM_OneLexicalCheck)->DenseRange(0, long(std::size(kChecks)) - 1)->Unit(benchmark::kMillisecond);

// The report lines of each check over the fortunes texts once (headings,
// summaries and blank lines left out: lines holding " -> ").
void BM_LexicalFigures(benchmark::State& state) {
  World& w = world();
  if (!w.ready()) {
    state.SkipWithError("fortunes-bg or wbulgarian is not installed");
    return;
  }
  bench::PreparedRun prepared;
  bench::prepare_run(w, bench::fortunes_1251("\r", true), prepared);
  const long tokens = prepared.tokens;
  TextRun& run = *prepared.run;
  PunctuationPass pass(run);
  const char* sample = getenv("WB_LEXICAL_SAMPLE");
  std::ofstream out;
  if (sample) out.open(sample, std::ios::binary);
  for (auto _ : state) {
    for (const Check& c : kChecks) {
      w.report.set_text(u"");
      c.run(pass);
      const std::string text = cp1251::utf16_to_utf8(w.report.get_text());
      std::istringstream lines(text);
      std::string line;
      long n = 0;
      while (std::getline(lines, line, '\r'))
        if (line.find(" -> ") != std::string::npos) {
          ++n;
          if (out) out << c.name << "\t" << line << "\n";
        }
      state.counters[c.name] = double(n);
    }
  }
  state.counters["tokens"] = double(tokens);
}
BENCHMARK(BM_LexicalFigures)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
