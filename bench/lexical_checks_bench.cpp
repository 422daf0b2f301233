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

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/live_settings.h"
#include "base/shell_state.h"
#include "bench/bench_text.h"
#include "foundation/char_classes.h"
#include "foundation/gmake.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "foundation/settings.h"
#include "morphology/inflection_types.h"
#include "morphology/word_forms.h"
#include "pipeline/lexical_checks.h"
#include "pipeline/punctuation_block.h"
#include "pipeline/text_run.h"
#include "pipeline/token_tables.h"
#include "pipeline/tokeniser.h"
#include "platform/rich_pane.h"
#include "tests/kit/data_builder.h"
#include "text/cp1251.h"

using namespace wb;

namespace {

struct World {
  testkit::DataBuilder d;
  platform::MemoryRichPane src, report;
  std::vector<std::string> keys;
  std::vector<WordPair> pairs, two_letters, capit;
  std::string corpus;
  long word_forms = 0;

  World() {
    d.setting("MAX_WORDS_IN_FILE", "1100000");
    d.write_settings();
    init_settings(d.start_dir());
    init_ascii_LETTERS_arrays();
    init_gmake4_limits();
    corpus = bench::fortunes_1251();
    std::ifstream in("/usr/share/dict/bulgarian", std::ios::binary);
    std::string line;
    while (std::getline(in, line))
      if (!line.empty()) keys.push_back(cp1251::from_utf8(line));
    for (const std::string& k : keys) pairs.push_back({k.c_str(), nullptr});
    std::sort(pairs.begin(), pairs.end(),
              [](const WordPair& a, const WordPair& b) { return cp1251::icmp(a.key, b.key) < 0; });
#ifdef WB_REAL_START_DIR
    init_inflection_types();
    if (std::filesystem::exists(std::filesystem::path(WB_REAL_START_DIR) / "alt"))
      word_forms = load_bgmul(std::filesystem::path(WB_REAL_START_DIR) / "alt");
#endif
    // The list's own capitalised words stand for the normally capitalised ones.
    for (const WordPair& k : pairs)
      if (ascii_cyrillic_upper.has(k.key[0])) capit.push_back(k);
    b_glob[list_tables::b_list_row("b_bulgarian_capit")].first = capit.data();
    b_glob[list_tables::b_list_row("b_bulgarian_capit")].count = long(capit.size());
    b_glob[list_tables::b_row::b_bulgarian].first = pairs.data();
    b_glob[list_tables::b_row::b_bulgarian].count = long(pairs.size());
    for (auto* p : {&src, &report}) p->set_text_limit(0x7FFFFFFF);
    hBigReRight = &src;
    hBigReLeft = &report;
    gl_CHECK_PUNCTUATION = 1;
    gl_FIND_PO_NAI = gl_FIND_SHT_SH = gl_FIND_SH_SHT = gl_FIND_NO_STOP = gl_FIND_TWO_LETTERS = 1;
    two_letters = {{"\xEF", "\xEB"}, {"\xE8", "\xED"}};  // п/л, и/н
    b_glob[list_tables::b_list_row("b_bulgarian_two_letters")].first = two_letters.data();
    b_glob[list_tables::b_list_row("b_bulgarian_two_letters")].count = long(two_letters.size());
    gl_TEXT_COLORING = getenv("WB_NO_COLOURING") ? 0 : 1;
  }
  bool ready() const { return !corpus.empty() && !pairs.empty(); }
};

World& world() {
  static World w;
  return w;
}

// The corpus repeated up to `tokens` tokens, its pane breaks as CR.
std::string text_of(long tokens) {
  const std::string& corpus = world().corpus;
  std::string text;
  text.reserve(size_t(tokens) * 8);
  uint64_t n = 0;
  size_t from = 0;
  while (n < uint64_t(tokens)) {
    size_t to = corpus.find('\n', from);
    to = to == std::string::npos ? corpus.size() : to + 1;
    std::string line = corpus.substr(from, to - from);
    line.erase(std::remove(line.begin(), line.end(), '\n'), line.end());
    n += get_token_count_in_string(line.c_str());
    text += line;
    from = to >= corpus.size() ? 0 : to;
  }
  return text;
}

struct Prepared {
  std::string text;
  long tokens = 0;
};

// The text cut into the main token table; the run over it.
Prepared prepare(long want, TextRun*& run_out) {
  World& w = world();
  static Prepared p;
  static long prepared_for = -1;
  static std::unique_ptr<TextRun> run;
  if (prepared_for != want) {
    p.text = text_of(want);
    w.src.set_text(cp1251::to_utf16(p.text));
    smakeR();
    TokeniserStates states;
    TokeniserOptions opt;
    opt.table = &main_token_table;
    Tokeniser tok(p.text, opt, states);
    TokenStep step;
    p.tokens = 0;
    while (tok.next(step) == TokenResult::token) ++p.tokens;
    run = std::make_unique<TextRun>(p.text);
    run->src = &w.src;
    run->report = &w.report;
    run->first_token = main_token_table.first();
    run->end_token = main_token_table.end();
    run->tokens_seen = uint64_t(p.tokens);
    prepared_for = want;
  }
  run_out = run.get();
  return p;
}

// The fortunes-bg files as they are (a "%" line between two sayings),
// line ends as CR.
std::string fortunes_with_separators() {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/usr/share/games/fortunes/bg", ec))
    if (!e.path().has_extension() && e.is_regular_file()) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  std::string all;
  for (const auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) all += cp1251::from_utf8(line) + "\r";
  }
  return all;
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
    {"wrong_imperative", lexical::wrong_imperative},
    {"xyx", lexical::repeated_around_word},
};

void BM_LexicalChecks(benchmark::State& state) {
  World& w = world();
  if (!w.ready()) {
    state.SkipWithError("fortunes-bg or wbulgarian is not installed");
    return;
  }
  TextRun* run = nullptr;
  const Prepared& p = prepare(state.range(0), run);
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
  TextRun* run = nullptr;
  prepare(100'000, run);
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
  std::string text = fortunes_with_separators();
  w.src.set_text(cp1251::to_utf16(text));
  smakeR();
  TokeniserStates states;
  TokeniserOptions opt;
  opt.table = &main_token_table;
  Tokeniser tok(text, opt, states);
  TokenStep step;
  long tokens = 0;
  while (tok.next(step) == TokenResult::token) ++tokens;
  TextRun run(text);
  run.src = &w.src;
  run.report = &w.report;
  run.first_token = main_token_table.first();
  run.end_token = main_token_table.end();
  run.tokens_seen = uint64_t(tokens);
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
