// The Bulgarian text window's token table: words, separators and offsets
// of small texts, what the tokeniser leaves behind (the counting sets, the
// quote characters, the label), and a text beyond the table's capacity.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corpus/bg_text_table.h"
#include "foundation/char_classes.h"
#include "foundation/gmake.h"
#include "pipeline/tokens/token_tables.h"
#include "platform/status_label.h"
#include "tests/corpus/corpus_fixture.h"

namespace wb::corpustest {
namespace {

struct Tok {
  std::string word, separator;  // UTF-8
  int32_t offset;
  bool operator==(const Tok&) const = default;
};
void PrintTo(const Tok& t, std::ostream* os) { *os << "{" << t.word << "|" << t.separator << "|" << t.offset << "}"; }

class BgTextTable : public CorpusWorld {
 protected:
  void SetUp() override {
    CorpusWorld::SetUp();
    setting("MAX_WORDS_IN_FILE", "2048");
    setting("RESPOND_TOKEN", "1000");
    word_list("b_en_bg", {{"etc.", "и т.н."}, {"cat", "котка"}});
    word_list("b_bulgarian", {{"т.е.", "1"}, {"котка", "2"}});
    load();
    smake2();
  }
  void TearDown() override {
    reset_token_tables();
    CorpusWorld::TearDown();
  }
  std::vector<Tok> table() const {
    std::vector<Tok> out;
    for (const TextToken* t = sen_floor2; t < sen_nd2; ++t) out.push_back({u8(t->word), u8(t->separator), t->offset});
    return out;
  }
};

TEST_F(BgTextTable, WordsSeparatorsAndOffsets) {
  const struct {
    const char* text;
    std::vector<Tok> tokens;
  } kCases[] = {
      {"  Дума.", {{"Дума", "", 2}, {"", ".", 7}}},
      {"cat", {}},  // one Latin word: nothing
      {"котка", {{"котка", "", 0}}},
      {"котка 3,5 a,b", {{"котка", "", 0}, {"3,5", " ", 6}, {"a,b", " ", 10}}},
      {"котка a, b", {{"котка", "", 0}, {"a", " ", 6}, {"b", ", ", 9}}},
      {"котка 2005г. г. 1999. etc. т.е.",
       {{"котка", "", 0}, {"2005г.", " ", 6}, {"г.", " ", 13}, {"1999", " ", 16}, {"etc.", ". ", 22},
        {"т.е.", " ", 27}}},
      {"котка dogs' toys", {{"котка", "", 0}, {"dogs'", " ", 6}, {"toys", " ", 12}}},
      {"котка '-word", {{"котка", "", 0}, {"word", " '-", 8}}},
      {"котка don''t", {{"котка", "", 0}, {"don", " ", 6}, {"t", "''", 11}}},
      {"<b>котка</b> и", {{"котка", "<b>", 3}, {"и", "</b> ", 13}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    build_bgtext_table(cp(c.text), 0);
    EXPECT_EQ(table(), c.tokens);
    // The guards behind the last token carry the end of the text.
    EXPECT_EQ(sen_nd2[0].word[0], 0);
    EXPECT_EQ(sen_nd2[1023].separator[0], 0);
  }
}

TEST_F(BgTextTable, GuardsCountsAndStatistics) {
  const Window label = 0x777;
  BgTextBuild b = build_bgtext_table(cp("  Дума."), label);
  EXPECT_EQ(b.tokens, 2);
  EXPECT_EQ(sen_nd2[0].offset, 7);
  EXPECT_EQ(sen_nd2[1023].offset, 7);
  // The word pool holds "Дума" (5 bytes: the empty word takes none), the
  // separator pool "." (2); the first separator is empty: (2 - 2 + 1) / 1.
  EXPECT_EQ(u8(b.statistics), "100.00%  2 / ~ 1, average word length: 1.500; aver. space length: 1.000");
  EXPECT_EQ(platform::default_status_labels().text(label, 0), cp1251::to_utf16(b.statistics));

  // One word: a table of one token and no statistics line.
  b = build_bgtext_table(cp("котка"), label);
  EXPECT_EQ(b.tokens, 1);
  EXPECT_TRUE(b.statistics.empty());
}

TEST_F(BgTextTable, WordCountsAndWeightsForTheAligner) {
  build_bgtext_table(cp("Котка и котка, куче."), 0);
  EXPECT_EQ(slot_texts(1, true), (std::vector<std::string>{":1", "и:1", "Котка:2", "куче:1"}));
  // Set 4 holds the same words with their match weights times 100.
  std::vector<std::string> weights = slot_texts(4);
  EXPECT_EQ(weights, (std::vector<std::string>{"", "и", "Котка", "куче"}));
  for (TokenCounter* e = g_floor4[4]; e < g_nd4[4]; ++e) EXPECT_GT(e->count, 0u);
}

TEST_F(BgTextTable, QuotesAreWordCharactersAfterEveryBuild) {
  ascii_valid.remove_bytes("\x84\x93\x94");
  build_bgtext_table(cp("„котка“ ”куче”"), 0);
  EXPECT_EQ(table(), (std::vector<Tok>{{"котка", "„", 1}, {"куче", "“ ”", 9}, {"", "”", 14}}));
  for (char q : {'\x84', '\x93', '\x94'}) EXPECT_TRUE(ascii_valid.has(q));
}

TEST_F(BgTextTable, ATextBeyondTheTableIsRefusedAndTheTableLeftEmpty) {
  std::string text;
  for (int i = 0; i < 1100; ++i) text += "дума ";
  const BgTextBuild b = build_bgtext_table(cp(text), 0);
  EXPECT_TRUE(b.refused);
  EXPECT_EQ(sen_nd2, sen_floor2);
  auto& boxes = platform::default_message_box_host();
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_NE(boxes.calls[0].text.find(u"MAX_WORDS_IN_FILE"), std::u16string::npos);
}

}  // namespace
}  // namespace wb::corpustest
