// The lexical checks of the punctuation block (comparatives, щ/ш, split
// words and risky combinations, capitals inside a sentence, OCR letter
// pairs, wrong imperatives, X Y X) over 100,000 tokens of real prose (the fortunes-bg files
// repeated), with the real word list as b_bulgarian and the word forms of
// the start folder the build makes from Debian's data. tokens_per_second
// is the figure to read (the goal: at least 1 M tokens/s). The pair lists
// (risky and misspelt pairs) have no Debian
// source and stay empty; the capitalised words of the word list stand for
// the normally capitalised ones. BM_LexicalFigures runs each check once over the
// fortunes texts and counts its report lines (findings) per check; with
// WB_LEXICAL_SAMPLE=<file> it writes the lines there for reading.

#include <benchmark/benchmark.h>

#include <sstream>

#include "bench/report_bench_world.h"
#include "pipeline/lexical_checks.h"
#include "pipeline/noun_sequence_checks.h"
#include "pipeline/punctuation_block.h"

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
    two_letters = {{"\xEF", "\xEB"}, {"\xE8", "\xED"}};  // п/л, и/н
    b_glob[list_tables::b_list_row("b_bulgarian_two_letters")].first = two_letters.data();
    b_glob[list_tables::b_list_row("b_bulgarian_two_letters")].count = long(two_letters.size());
  }
};

World& world() {
  static World w;
  return w;
}

struct Check {
  const char* name;
  void (*run)(PunctuationPass&);
};
const Check kChecks[] = {
    {"comparatives", lexical::comparatives},
    {"sht_for_sh", lexical::sht_for_sh},
    {"sh_for_sht", lexical::sh_for_sht},
    {"split_words", lexical::split_words},
    {"risky_combinations", lexical::risky_combinations},
    {"capitals", lexical::capitals_inside_sentence},
    {"ocr_pairs", lexical::ocr_letter_pairs},
    {"consecutive_nouns", nouns::consecutive_nouns},
    {"wrong_imperative", lexical::wrong_imperative},
    {"xyx", lexical::repeated_around_word},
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
