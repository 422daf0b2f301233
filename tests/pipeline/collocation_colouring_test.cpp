// Collocations of the analysed pane: translation-set keys underlined,
// sentences of the memories in bold, mixed and Cyrillic runs left alone.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/pane_helpers.h"
#include "pipeline/report_end/collocation_colouring.h"
#include "tests/pipeline/run_fixture.h"

namespace wb::testkit {
namespace {

class CollocationWorld : public RunWorld {
 protected:
  void SetUp() override {
    RunWorld::SetUp();
    pairs_ = {{"ice_cream", "сладолед"}};
    c_glob[484].first = pairs_.data();  // c_one11
    c_glob[484].count = 1;
    memory_ = {{"good_morning", "добро утро", ',', ','}};
    csc_glob[0].first = memory_.data();
    csc_glob[0].count = 1;
  }
  void TearDown() override {
    c_glob[484] = {};
    csc_glob[0] = {};
    RunWorld::TearDown();
  }
  // Tokens of a text: words split at blanks and commas (1251 = ASCII here).
  void colour(int n, std::string_view text) {
    right_.set_text(cp1251::utf8_to_utf16(text));
    ColorRangeOn(&right_, 0, -1,
                 platform::CFM_COLOR | platform::CFM_BOLD | platform::CFM_ITALIC | platform::CFM_UNDERLINE, 0, 0);
    tokens_.clear();
    words_.clear();
    seps_.clear();
    size_t at = 0;
    while (at <= text.size()) {
      size_t w = text.find_first_not_of(" ,.", at);
      if (w == std::string_view::npos) w = text.size();
      size_t e = text.find_first_of(" ,.", w);
      if (e == std::string_view::npos) e = text.size();
      seps_.emplace_back(text.substr(at, w - at));
      words_.emplace_back(text.substr(w, e - w));
      tokens_.push_back({nullptr, nullptr, int32_t(w)});
      if (w == text.size()) break;
      at = e;
    }
    for (size_t i = 0; i < tokens_.size(); ++i) {
      tokens_[i].word = words_[i].c_str();
      tokens_[i].separator = seps_[i].c_str();
    }
    color_consecutive_words(n, 0x009800, tokens_.data(), tokens_.data() + tokens_.size() - 1, &right_);
  }
  bool underlined(long pos) { return right_.char_format_at(pos).effects & platform::CFE_UNDERLINE; }
  bool bold(long pos) { return right_.char_format_at(pos).effects & platform::CFE_BOLD; }

  std::vector<WordPair> pairs_;
  std::vector<SentencePair> memory_;
  std::vector<TextToken> tokens_;
  std::vector<std::string> words_, seps_;
};

TEST_F(CollocationWorld, TwoWordRuns) {
  struct Case {
    const char* text;
    long pos;  // a character of the run
    bool underline, bold;
  } cases[] = {
      {"I like ice cream a lot", 10, true, false},  // the blank between is marked too
      {"I like ice cream a lot", 7, true, false},
      {"Good morning, friend", 5, true, true},       // the comma chooses the clause memory
      {"Good morning. friend", 5, false, false},     // a full stop chooses the statements
      {"ice. cream", 0, false, false},               // a full stop inside the run
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    colour(2, c.text);
    EXPECT_EQ(underlined(c.pos), c.underline);
    EXPECT_EQ(bold(c.pos), c.bold);
  }
}

TEST_F(CollocationWorld, NothingForShortTablesOrTheSecondEntryField) {
  colour(3, "ice cream");
  EXPECT_FALSE(underlined(0));
  hAddReShortCopy = &right_;
  colour(2, "ice cream");
  EXPECT_FALSE(underlined(0));
}

}  // namespace
}  // namespace wb::testkit
