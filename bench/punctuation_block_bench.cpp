// The punctuation block alone over 10,000 / 100,000 / 1,000,000 tokens of
// real prose (the fortunes-bg files repeated), with the real word list as
// b_bulgarian, the word forms of the start folder the build makes from
// Debian's data (when it was made) and panes in memory. The text is cut into the main token
// table once; each iteration empties the report pane and runs the block's
// checks over the table. tokens_per_second is the figure to read (the
// goal: linear, at least 2 M tokens/s at 100,000). Without the Debian
// packages the benchmark says so and skips.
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
  std::vector<WordPair> pairs;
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
    b_glob[list_tables::b_row::b_bulgarian].first = pairs.data();
    b_glob[list_tables::b_row::b_bulgarian].count = long(pairs.size());
    for (auto* p : {&src, &report}) p->set_text_limit(0x7FFFFFFF);
    hBigReRight = &src;
    hBigReLeft = &report;
    gl_CHECK_PUNCTUATION = 1;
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

void BM_PunctuationBlock(benchmark::State& state) {
  World& w = world();
  if (!w.ready()) {
    state.SkipWithError("fortunes-bg or wbulgarian is not installed");
    return;
  }
  TextRun* run = nullptr;
  const Prepared& p = prepare(state.range(0), run);
  for (auto _ : state) {
    state.PauseTiming();
    w.report.set_text(u"");
    state.ResumeTiming();
    punctuation_block(*run);
  }
  state.counters["tokens"] = double(p.tokens);
  state.counters["tokens_per_second"] =
      benchmark::Counter(double(p.tokens), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["report_chars"] = double(w.report.text_length());
  state.counters["word_forms"] = double(w.word_forms);
}
BENCHMARK(BM_PunctuationBlock)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// Each check alone over 100,000 tokens: where the block's time goes.
void BM_OneCheck(benchmark::State& state) {
  World& w = world();
  if (!w.ready()) {
    state.SkipWithError("fortunes-bg or wbulgarian is not installed");
    return;
  }
  TextRun* run = nullptr;
  prepare(100'000, run);
  const PunctuationCheck& check = punctuation_checks()[size_t(state.range(0))];
  state.SetLabel(check.name);
  PunctuationPass pass(*run);
  for (auto _ : state) {
    state.PauseTiming();
    w.report.set_text(u"");
    state.ResumeTiming();
    check.run(pass);
  }
}
BENCHMARK(BM_OneCheck)->DenseRange(0, long(punctuation_checks().size()) - 1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
