// What the report benchmarks share: the real word list as b_bulgarian, the
// word forms of the start folder the build makes from Debian's data (when
// it was made), panes in memory, and varied real Bulgarian text
// (bench_text.h) cut into the main token table as one report run.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "bench/bench_text.h"
#include "foundation/char_classes.h"
#include "foundation/gmake.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "foundation/settings.h"
#include "morphology/inflection_types.h"
#include "morphology/word_forms.h"
#include "pipeline/run/text_run.h"
#include "pipeline/tokens/token_tables.h"
#include "pipeline/tokens/tokeniser.h"
#include "platform/rich_pane.h"
#include "tests/kit/data_builder.h"
#include "text/cp1251.h"

namespace wb::bench {

// A word list, one key a line, as sorted store pairs (keys only); the
// pairs point into `keys`. Without the file both stay empty.
inline void load_word_list(std::vector<std::string>& keys, std::vector<WordPair>& pairs, const char* path,
                           bool utf8_to_1251) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) keys.push_back(utf8_to_1251 ? cp1251::from_utf8(line) : line);
  for (const std::string& k : keys) pairs.push_back({k.c_str(), nullptr});
  std::sort(pairs.begin(), pairs.end(),
            [](const WordPair& a, const WordPair& b) { return cp1251::icmp(a.key, b.key) < 0; });
}

// Settings from a fresh start folder, and the real Bulgarian and English
// word lists (keys only), the Bulgarian one as b_bulgarian; the English
// one is for the caller to place.
struct WordListWorld {
  testkit::DataBuilder d;
  std::vector<std::string> bg_keys, en_keys;
  std::vector<WordPair> bg, en;

  explicit WordListWorld(const char* max_words_in_file) {
    d.setting("MAX_WORDS_IN_FILE", max_words_in_file);
    d.write_settings();
    init_settings(d.start_dir());
    init_ascii_LETTERS_arrays();
    init_gmake4_limits();
    load_word_list(bg_keys, bg, "/usr/share/dict/bulgarian", true);
    load_word_list(en_keys, en, "/usr/share/dict/american-english", false);
    b_glob[list_tables::b_row::b_bulgarian] = {};
    b_glob[list_tables::b_row::b_bulgarian].first = bg.data();
    b_glob[list_tables::b_row::b_bulgarian].count = long(bg.size());
  }
  bool lists_ready() const { return !bg.empty() && !en.empty(); }
};

// The corpus line by line, its line ends kept, up to `words` words by the
// run's counter, or all of it when it holds fewer (never repeated).
inline std::string lines_up_to(const std::string& corpus, long words) {
  std::string text;
  uint64_t n = 0;
  for (size_t from = 0; from < corpus.size() && n < uint64_t(words);) {
    size_t to = corpus.find('\n', from);
    to = to == std::string::npos ? corpus.size() : to + 1;
    const std::string line = corpus.substr(from, to - from);
    text += line;
    n += get_token_count_in_string(line.c_str());
    from = to;
  }
  return text;
}

struct ReportWorld {
  testkit::DataBuilder d;
  platform::MemoryRichPane src, report;
  std::vector<std::string> keys;
  std::vector<WordPair> pairs;
  std::string corpus;
  long word_forms = 0;

  ReportWorld() {
    d.setting("MAX_WORDS_IN_FILE", "1100000");
    d.write_settings();
    init_settings(d.start_dir());
    init_ascii_LETTERS_arrays();
    init_gmake4_limits();
    corpus = varied_bulgarian_1251();
    load_word_list(keys, pairs, "/usr/share/dict/bulgarian", true);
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
    gl_TEXT_COLORING = std::getenv("WB_NO_COLOURING") ? 0 : 1;
  }
  bool ready() const { return !corpus.empty() && !pairs.empty(); }
};

// The corpus up to `tokens` tokens, or all of it when it holds fewer
// (never repeated), its pane breaks as CR.
inline std::string text_of(const std::string& corpus, long tokens) {
  std::string text;
  text.reserve(size_t(tokens) * 8);
  uint64_t n = 0;
  for (size_t from = 0; from < corpus.size() && n < uint64_t(tokens);) {
    size_t to = corpus.find('\n', from);
    to = to == std::string::npos ? corpus.size() : to + 1;
    std::string line = corpus.substr(from, to - from);
    line.erase(std::remove(line.begin(), line.end(), '\n'), line.end());
    n += get_token_count_in_string(line.c_str());
    text += line;
    from = to;
  }
  return text;
}

// A text cut into the main token table (shown in the source pane), and the
// report run over it.
struct PreparedRun {
  std::string text;
  long tokens = 0;
  std::unique_ptr<TextRun> run;
};

inline void prepare_run(platform::RichPane& src, platform::RichPane& report, std::string text, PreparedRun& p) {
  p.text = std::move(text);
  src.set_text(cp1251::to_utf16(p.text));
  smakeR();
  TokeniserStates states;
  TokeniserOptions opt;
  opt.table = &main_token_table;
  Tokeniser tok(p.text, opt, states);
  TokenStep step;
  p.tokens = 0;
  while (tok.next(step) == TokenResult::token) ++p.tokens;
  p.run = std::make_unique<TextRun>(p.text);
  p.run->src = &src;
  p.run->report = &report;
  p.run->first_token = main_token_table.first();
  p.run->end_token = main_token_table.end();
  p.run->tokens_seen = uint64_t(p.tokens);
}
inline void prepare_run(ReportWorld& w, std::string text, PreparedRun& p) {
  prepare_run(w.src, w.report, std::move(text), p);
}

// The corpus up to `want` tokens, prepared once for each size in a
// row (the last one is kept).
inline const PreparedRun& prepared_tokens(ReportWorld& w, long want) {
  static PreparedRun p;
  static long prepared_for = -1;
  if (prepared_for != want) {
    prepare_run(w, text_of(w.corpus, want), p);
    prepared_for = want;
  }
  return p;
}

}  // namespace wb::bench
