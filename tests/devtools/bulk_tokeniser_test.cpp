#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "devtools/bulk_state.h"
#include "devtools/bulk_tokeniser.h"
#include "foundation/gmake.h"
#include "pipeline/tokens/token_tables.h"
#include "tests/kit/temp_dir.h"
#include "tests/pipeline/run_fixture.h"

namespace wb {
namespace {

using testkit::cp;
using testkit::u8;
using Words = std::vector<std::string>;  // UTF-8

class BulkTokeniserTest : public testkit::RunWorld {
 protected:
  // The words the main table holds after a run in a mode that only tokenises.
  static Words words_of(std::string_view utf8) {
    std::string text = cp(utf8);
    translate4(text, nullptr, 99);
    Words out;
    for (TextToken* t = sen_floorR; t < sen_ndR; ++t)
      if (*t->word) out.push_back(u8(t->word));
    return out;
  }
  static std::vector<std::pair<std::string, uint32_t>> entries(TokenCounter* floor, TokenCounter* nd) {
    std::vector<std::pair<std::string, uint32_t>> out;
    for (TokenCounter* e = floor; e != nullptr && e < nd; ++e) out.emplace_back(u8(e->text), e->count);
    std::sort(out.begin(), out.end());
    return out;
  }
  static std::string read(const std::filesystem::path& f) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(BulkTokeniserTest, WordsOfThePartsTable) {
  bulgarian_keys({});
  struct Case {
    std::string text;
    Words words;
  };
  const uint8_t quote_before = ascii_valid['\x93'];
  const std::vector<Case> cases = {
      {"rock'n'roll", {"rock'n'roll"}},
      {"goin' and boys'", {"goin'", "and", "boys'"}},
      {"tests-", {"tests-"}},
      {"word--", {"word"}},
      {"1,5", {"1,5"}},
      {"a, b", {"a", "b"}},
      {"1990г.", {"1990г."}},
      {"град. Край", {"град", "Край"}},
      // The typographic quotes separate while the bulk tokeniser runs.
      {"„дума“ и ”друга”", {"дума", "и", "друга"}},
      {"   водещи интервали", {"водещи", "интервали"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(words_of(c.text), c.words);
  }
  // The quotes come back as they were; 0x7F stays a word byte.
  EXPECT_EQ(ascii_valid['\x93'], quote_before);
  EXPECT_TRUE(ascii_valid.has('\x7F'));
}

TEST_F(BulkTokeniserTest, OffsetsCountTheRemovedLeadingSpaces) {
  std::string text = cp("  ab cd");
  translate4(text, nullptr, 99);
  ASSERT_EQ(sen_ndR - sen_floorR, 2);
  EXPECT_EQ(sen_floorR[0].offset, 2);
  EXPECT_EQ(sen_floorR[1].offset, 5);
  EXPECT_EQ(text, "ab cd");
}

TEST_F(BulkTokeniserTest, CountingModeFillsTheSetsAcrossFiles) {
  std::string one = cp("едно две едно, café");
  std::u16string wide = cp1251::utf8_to_utf16("едно две едно, café");
  translate4(one, &wide, 0);
  EXPECT_EQ(status_history(kBigCodeLabel).back(), "1 Unicode: é 19\r\n");
  EXPECT_EQ(pane_text(bottom_), "1 Unicode chars: é (1st offset: 19)\r");
  FinishGmakeAlphaCase4(9);
  EXPECT_EQ(entries(g_floor4[9], g_nd4[9]), (std::vector<std::pair<std::string, uint32_t>>{{u8("café"), 1}}));  // UTF-8 bytes kept

  std::string two = cp("две три");
  std::u16string wide2 = cp1251::utf8_to_utf16("две три");
  translate4(two, &wide2, 0);
  EXPECT_EQ(status_history(kBigCodeLabel).back(), "ANSI");
  EXPECT_EQ(pane_text(bottom_), "No Unicode chars\r");

  // Slot 10 holds only the last file's words.
  EXPECT_EQ(entries(g_floor4[10], g_nd4[10]),
            (std::vector<std::pair<std::string, uint32_t>>{{"две", 1}, {"три", 1}}));
  // Family-3 set 1: in how many files a word occurs.
  FinishGmakeAlphaCase3(1);
  EXPECT_EQ(entries(g_floor3[1], g_nd3[1]),
            (std::vector<std::pair<std::string, uint32_t>>{{"caf\x7f", 1}, {"две", 2}, {"едно", 1}, {"три", 1}}));
  // The single set: every word of every file.
  FinishGmakeAlphaCase();
  EXPECT_EQ(entries(g_floor, g_nd), (std::vector<std::pair<std::string, uint32_t>>{
                                        {"caf\x7f", 1}, {"две", 2}, {"едно", 2}, {"три", 1}}));
  FinishGmakeAlphaCase4(7);
  EXPECT_EQ(entries(g_floor4[7], g_nd4[7]),
            (std::vector<std::pair<std::string, uint32_t>>{{" ", 3}, {", ", 1}}));
}

// A run over files: a word's spellings in one case or another count once
// per file in set 1 (under the spelling the file's slot keeps), every
// spelling fully in the single set; words with marks, digits, CR LF and a
// last word without a line end as any other word. The same when the file
// slot is so small that it has to make room mid-file.
class BulkRunCountsTest : public BulkTokeniserTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BulkRunCountsTest, MergeCaseOncePerFile) {
  if (*GetParam() != 0) {
    use_settings({{"MAX_UNIQUE_TOKENS4", GetParam()}});
    init_gmake4_limits();
  }
  const std::vector<std::string> files = {"Котка котка КОТКА 12 don't rock-'n'-roll\r\nх-х Котка",
                                          "котка 12 Don't ёж\r\n", "ЁЖ Ёж"};
  BulkRunCounts run;
  for (const std::string& utf8 : files) {
    std::string text = cp(utf8);
    std::u16string wide;
    translate4(text, &wide, 0, nullptr, nullptr, {}, &run);
  }
  // The last file's slot: one entry per word, the byte-smallest spelling.
  EXPECT_EQ(entries(g_floor4[10], g_nd4[10]), (std::vector<std::pair<std::string, uint32_t>>{{"ЁЖ", 2}}));
  run.flush();
  FinishGmakeAlphaCase3(1);
  EXPECT_EQ(entries(g_floor3[1], g_nd3[1]), (std::vector<std::pair<std::string, uint32_t>>{
                                                {"Don't", 2}, {"n", 1}, {"rock", 1}, {"roll", 1}, {"ЁЖ", 2}, {"КОТКА", 2}, {"х-х", 1}}));
  FinishGmakeAlphaCase();
  EXPECT_EQ(entries(g_floor, g_nd), (std::vector<std::pair<std::string, uint32_t>>{
                                        {"Don't", 2}, {"n", 1}, {"rock", 1}, {"roll", 1}, {"ЁЖ", 3}, {"КОТКА", 5}, {"х-х", 1}}));
}

INSTANTIATE_TEST_SUITE_P(SlotRoom, BulkRunCountsTest, ::testing::Values("", "2"));

// The run's counts filter as the settings stand at each flush.
TEST_F(BulkTokeniserTest, RunCountsFollowAChangedDigitsSetting) {
  using Counts = std::vector<std::pair<std::string, uint32_t>>;
  auto count_run = [&] {
    ResetGmake();
    ResetGmake3(1);
    BulkRunCounts run;
    for (std::string text : {cp("12 котка 12"), cp("12-3 котка")}) translate4(text, nullptr, 0, nullptr, nullptr, {}, &run);
    run.flush();
    FinishGmakeAlphaCase();
    FinishGmakeAlphaCase3(1);
    return std::pair{entries(g_floor, g_nd), entries(g_floor3[1], g_nd3[1])};
  };
  use_settings({{"DIGITS_ONLY_TOKENS", "0"}});
  EXPECT_EQ(count_run(), std::pair(Counts{{"котка", 2}}, Counts{{"котка", 2}}));
  use_settings({{"DIGITS_ONLY_TOKENS", "1"}});
  EXPECT_EQ(count_run(), std::pair(Counts{{"12", 2}, {"12-3", 1}, {"котка", 2}}, Counts{{"12", 1}, {"12-3", 1}, {"котка", 2}}));
}

// Many distinct words in one file: every one counted, each as often as it occurs.
TEST_F(BulkTokeniserTest, CountingManyDistinctWords) {
  use_settings({{"MAX_WORDS_IN_FILE", "20000"}});
  init_gmake4_limits();
  std::string text;
  for (int round = 0; round < 3; ++round)
    for (int i = 0; i < 3000; ++i) text += "w" + std::to_string(i) + (i % 7 == 0 ? ", " : " ");
  translate4(text, nullptr, 0);
  FinishGmakeAlphaCase4(10);
  ASSERT_EQ(g_nd4[10] - g_floor4[10], 3000);
  for (TokenCounter* e = g_floor4[10]; e < g_nd4[10]; ++e) ASSERT_EQ(e->count, 3u) << e->text;
  FinishGmakeAlphaCase4(7);
  EXPECT_EQ(entries(g_floor4[7], g_nd4[7]),
            (std::vector<std::pair<std::string, uint32_t>>{{" ", 3 * 3000 - 3 * 429}, {", ", 3 * 429}}));  // the last blank trails the text
}

TEST_F(BulkTokeniserTest, TokenStreamHoldsTheTextWithItsMarks) {
  testkit::TempDir dir;
  std::filesystem::path f = dir.path() / "stream";
  std::FILE* out = std::fopen(f.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  std::string text = cp("  Един „цитат“ café.");
  std::u16string wide = cp1251::utf8_to_utf16("  Един „цитат“ café.");
  translate4(text, &wide, 0, out);
  std::fclose(out);
  EXPECT_EQ(read(f), cp("Един „цитат“ caf") + "\x7F.");
}

// A full main table is a partial result with a clear message, never the end.
TEST_F(BulkTokeniserTest, FullTableKeepsWhatFitsAndSaysSo) {
  std::string text;
  for (int i = 0; i < 1500; ++i) text += "w ";
  gl_fn_bulk3_W = u"big.txt";
  BulkResult r = translate4(text, nullptr, 99);
  EXPECT_TRUE(r.table_full);
  EXPECT_EQ(gl_bulk_tables_full, 1u);
  const long capacity = words_in_file_capacity() - kMainLeadGuards - 2;
  EXPECT_EQ(sen_ndR - sen_floorR, capacity);
  EXPECT_EQ(r.tokens, capacity);
  ASSERT_EQ(boxes().size(), 1u);
  const std::string said = u8(cp1251::from_utf16(boxes()[0].text));
  EXPECT_NE(said.find("MAX_WORDS_IN_FILE"), std::string::npos);
  EXPECT_NE(said.find("big.txt"), std::string::npos);
  // The guards stand behind the last token.
  EXPECT_STREQ(sen_ndR[0].word, "");
  EXPECT_STREQ(sen_ndR[0].separator, "");
}

TEST_F(BulkTokeniserTest, StressLogModeStoresTheTableAndLogsWithoutBoxes) {
  std::string text = "a b";
  EXPECT_EQ(translate4(text, nullptr, 12).tokens, 2);
  EXPECT_EQ(sen_ndR - sen_floorR, 2);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(BulkTokeniserTest, WordGroups) {
  // b_bulgarian with ranks: 5000 is too rare for a group.
  std::vector<std::string> keys = {cp("голяма"), cp("и"), cp("къща"), cp("рядка"), cp("старата"), cp("хубава")};
  std::vector<std::string> ranks = {"10", "1", "20", "5000", "30", "40"};
  std::vector<WordPair> pairs;
  for (size_t i = 0; i < keys.size(); ++i) pairs.push_back({keys[i].c_str(), ranks[i].c_str()});
  b_glob[list_tables::b_row::b_bulgarian].first = pairs.data();
  b_glob[list_tables::b_row::b_bulgarian].count = long(pairs.size());
  auto groups = [&](int mode, std::string_view utf8) {
    gmake_release_all();
    std::string text = cp(utf8);
    translate4(text, nullptr, mode);
    FinishGmakeAlpha4(8);
    std::vector<std::string> out;
    for (TokenCounter* e = g_floor4[8]; e != nullptr && e < g_nd4[8]; ++e) out.push_back(u8(e->text));
    return out;
  };
  EXPECT_EQ(groups(1, "старата къща, голяма и\r\nхубава. голяма рядка къща word къща 12"),
            (std::vector<std::string>{"и__хубава", "къща,_голяма", "старата_къща"}));  // CR and LF: two
  EXPECT_EQ(groups(2, "старата къща, голяма и хубава - голяма къща"),
            (std::vector<std::string>{"голяма_и_хубава", "старата_къща,_голяма"}));  // not "... и"
  EXPECT_EQ(groups(3, "старата къща голяма хубава къща"),
            (std::vector<std::string>{"къща_голяма_хубава_къща", "старата_къща_голяма_хубава"}));
}

TEST_F(BulkTokeniserTest, ContextLinesOfListA) {
  testkit::TempDir dir;
  gl_fn_bulk3_W = u"ctx.txt";
  set_m(25, {"котка"});
  std::string text = cp("Една котка спи. Друго нещо.\r\nI>\r\nкотка след блока");
  translate4(text, nullptr, 11, nullptr, nullptr, dir.path());
  const std::string got = u8(read(dir.path() / "ctx.txt"));
  EXPECT_NE(got.find("Една котка спи."), std::string::npos) << got;
  EXPECT_EQ(got.size() - got.rfind("\r\n\r\n"), 4u);
  EXPECT_EQ(got.find("\r\n\r\n"), got.rfind("\r\n\r\n"));  // one line: the word after the block has none
  // A text without list words writes no file.
  gl_fn_bulk3_W = u"none.txt";
  std::string other = cp("нищо");
  translate4(other, nullptr, 11, nullptr, nullptr, dir.path());
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "none.txt"));
}

TEST_F(BulkTokeniserTest, TextUpToTheInformationBlock) {
  testkit::TempDir dir;
  gl_fn_bulk3_W = u"книга.txt";
  std::string text = cp("Начало на книгата.\r\nI>\r\nслед блока");
  translate4(text, nullptr, 6, nullptr, nullptr, dir.path());
  EXPECT_EQ(read(dir.path() / "книга.txt"), cp("Начало на книгата.\r\n"));
}

TEST_F(BulkTokeniserTest, FirstTenThousandTokens) {
  testkit::TempDir dir;
  gl_fn_bulk3_W = u"книга.txt";
  use_settings({{"MAX_WORDS_IN_FILE", "20000"}});
  std::string many;
  for (int i = 0; i < 10'010; ++i) many += "x ";
  translate4(many, nullptr, 8, nullptr, nullptr, dir.path());
  std::string expect;
  for (int i = 0; i < 10'001; ++i) expect += i ? " x" : "x";
  EXPECT_EQ(read(dir.path() / "книга.txt"), expect + " ");
}

TEST_F(BulkTokeniserTest, LanguageClassNames) {
  struct Case {
    ClassCounts counts;
    std::string name;  // UTF-8; empty: an ordinary Bulgarian text
  };
  auto counts = [](long all, long known, long en = 0, long ru = 0, long hard = 0) {
    ClassCounts c;
    c.classified = all;
    c.known = known;
    c.english = en;
    c.russian = ru;
    c.hard_sign = hard;
    return c;
  };
  ClassCounts digits_tags = counts(14, 9);
  digits_tags.digits = 1;
  digits_tags.tags = 1;
  ClassCounts container = counts(10, 0);
  container.container = true;
  ClassCounts with_id = container;
  with_id.book_id = true;
  const std::vector<Case> cases = {
      {counts(12, 9), ""},  // K = 75 > 65
      {counts(12, 8), ""},  // K = 66.7
      {counts(12, 7), "58%_000012(all)_000000(en)_000000(ru)_000000(ъ)_0000(tag)_f.txt"},
      {digits_tags, ""},    // N = 12 without digits and tags
      {counts(0, 0), ""},
      {counts(200, 150, 0, 4), "RU02%_75%_000200(all)_000000(en)_000004(ru)_000000(ъ)_0000(tag)_f.txt"},
      {counts(200, 150, 0, 0, 30), "Ъ15%_75%_000200(all)_000000(en)_000000(ru)_000030(ъ)_0000(tag)_f.txt"},
      {counts(200, 170), "_IGNORE_85%_000200(all)_000000(en)_000000(ru)_000000(ъ)_0000(tag)_f.txt"},
      {counts(3000, 2500, 400), "_IGNORE_MIX_83%_003000(all)_000400(en)_000000(ru)_000000(ъ)_0000(tag)_f.txt"},
      {counts(3000, 2800, 100), ""},  // K >= 90 and E >= 94
      {container, "CONTAINER_(NO INFO BLOCK)f.txt"},
      {with_id, "CONTAINER_f.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(cp1251::utf16_to_utf8(language_class_name(c.counts, u"f.txt")), c.name);
  }
}

TEST_F(BulkTokeniserTest, LanguageClassOfAText) {
  bulgarian_keys({"един", "два", "три"});
  gl_fn_bulk3_W = u"t.txt";
  // 12 words: 7 known, 2 English, 1 Russian, 2 others; digits and tags apart.
  std::string text = cp("един два три един два три един hello world съвсем ещё нещо 123 b>\r\n");
  std::u16string name = u"unchanged";
  translate4(text, nullptr, 7, nullptr, &name);
  EXPECT_EQ(cp1251::utf16_to_utf8(name),
            "RU08%_58%_000012(all)_000002(en)_000001(ru)_000000(ъ)_0001(tag)_t.txt");

  // Only the words before the information block count.
  std::string bg = cp("един два три един два три един два три един I>\r\nhello world and more");
  std::u16string none;
  translate4(bg, nullptr, 7, nullptr, &none);
  EXPECT_EQ(none, u"");
}

}  // namespace
}  // namespace wb
