// An English text in the main token table and its Bulgarian translation in
// the Bulgarian text table, over a small world of translation sets and
// lemmas, with the panes and the Bulgarian text window the aligner reads.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/live_settings.h"
#include "corpus/aligner.h"
#include "corpus/bg_text_table.h"
#include "pipeline/reports/reports_after.h"
#include "pipeline/tokens/token_tables.h"
#include "pipeline/tokens/tokeniser.h"
#include "platform/rich_pane.h"
#include "platform/window_host.h"
#include "tests/corpus/corpus_fixture.h"

namespace wb::corpustest {

class AlignerWorld : public CorpusWorld {
 protected:
  void SetUp() override {
    CorpusWorld::SetUp();
    setting("MAX_WORDS_IN_FILE", "4096");
    setting("RESPOND_TOKEN", "1000");
    gl_CORPUS_RANGE = 2000;
    gl_CORPUS_SKIP_CT = 12;
    gl_CORPUS_FAST_RANGE = 40;
    gl_CORPUS_WIDE = 12;
    gl_CORPUS_GOOD_TRESHOLD = 6;
    gl_CORPUS_LIMITED = 1;
    gl_CORPUS_UNDERLINE = 1;
    gl_CORPUS_MAXTWO = 0;
  }
  void TearDown() override {
    if (hBgText) platform::default_window_host().destroy_window(hBgText);
    hBgText = 0;
    hBgTextRe = nullptr;
    hMachine = 0;
    hMachineRe = nullptr;
    reset_token_tables();
    CorpusWorld::TearDown();
  }
  // After load(): the tables and the window.
  void tables() {
    smakeR();
    smake2();
    panes();
    hBgTextRe = &bg_pane_;
    platform::DialogTemplate t;
    t.id = 124;
    t.items = {{kBgTextFilter, platform::ItemKind::pane, u"", 0, 0, 10, 10}};
    hBgText = platform::default_window_host().create_dialog(t, nullptr);
  }
  // The English text into the right pane and the main table.
  void english(std::string_view utf8) {
    right_.set_text(cp1251::utf8_to_utf16(utf8));
    std::string text = cp(utf8);
    TokeniserOptions o;
    o.table = &main_token_table;
    TokeniserStates states;
    Tokeniser tok(text, o, states);
    TokenStep step;
    while (tok.next(step) == TokenResult::token) {
    }
    gl_the_ct = gl_a_ct = gl_an_ct = gl_of_ct = 0;
    for (const TextToken* t = sen_floorR; t < sen_ndR; ++t) {
      if (cp1251::icmp(t->word, "the") == 0) ++gl_the_ct;
      if (cp1251::icmp(t->word, "a") == 0) ++gl_a_ct;
      if (cp1251::icmp(t->word, "an") == 0) ++gl_an_ct;
      if (cp1251::icmp(t->word, "of") == 0) ++gl_of_ct;
    }
  }
  void bulgarian(std::string_view utf8) {
    bg_pane_.set_text(cp1251::utf8_to_utf16(utf8));
    build_bgtext_table(cp(utf8), 0);
  }
  long en_index(std::string_view utf8_word, int nth = 0) const {
    for (const TextToken* t = sen_floorR; t < sen_ndR; ++t)
      if (u8(t->word) == utf8_word && nth-- == 0) return long(t - sen_floorR);
    ADD_FAILURE() << "no English token " << utf8_word;
    return 0;
  }
  static std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  platform::MemoryRichPane bg_pane_;
};

}  // namespace wb::corpustest
