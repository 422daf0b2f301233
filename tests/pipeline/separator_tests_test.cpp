/*
 * Checks the yes/no tests on a single separator or word, then the counters that look at
 * neighbouring tokens in a filled table. The counters take a pane and choose the table by it: the
 * right pane reads the main table, the entry field the small one. Input is in 1251, where one byte
 * is one letter, so length limits count letters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pipeline/tokens/separator_tests.h"
#include "tests/pipeline/run_fixture.h"

namespace wb {
namespace {

using testkit::cp;

TEST(SeparatorTests, DirectSpeechAndQuotations) {
  struct Case {
    std::string sep;
    int priaka, nl_no_priaka, start, end;
  };
  // In 1251, \x97 is the em dash, \xA0 the no-break space, \x84 the low opening quote, \x93 the
  // quote that closes it and \xBB the right guillemet. A straight quote has no direction, so it
  // counts as both start and end.
  const std::vector<Case> cases = {
      {"\r\n\x97 ", 1, 0, 0, 0},
      {"\t\x97\xA0", 1, 0, 0, 0},
      {"\r\n\x97x", 0, 1, 0, 0},       // no blank after the dash
      {"\x97 ", 0, 0, 0, 0},           // too short
      {"x\x97x\r\n\x97 ", 0, 1, 0, 0},  // only the first dash counts
      {"\r\n", 0, 1, 0, 0},
      {"  ", 0, 0, 0, 0},
      {" \x84", 0, 0, 1, 0},
      {" \x84\x93", 0, 0, 0, 0},
      {"\xBB ", 0, 0, 0, 1},
      {" \"", 0, 0, 1, 1},
      {"", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.sep));
    EXPECT_EQ(has_priaka_rech(c.sep.c_str()), c.priaka);
    EXPECT_EQ(has_nl_no_priaka_rech(c.sep.c_str()), c.nl_no_priaka);
    EXPECT_EQ(kavichki_start(c.sep.c_str()), c.start);
    EXPECT_EQ(kavichki_end(c.sep.c_str()), c.end);
  }
  EXPECT_EQ(has_priaka_rech(nullptr), 0);
  EXPECT_EQ(kavichki_start(nullptr), 0);
}

TEST(SeparatorTests, WordTests) {
  EXPECT_EQ(is_fake_verb(cp("Преди").c_str()), 1);
  EXPECT_EQ(is_fake_verb(cp("МИ").c_str()), 1);
  EXPECT_EQ(is_fake_verb(cp("мия").c_str()), 0);
  EXPECT_EQ(is_fake_verb(""), 0);
  EXPECT_EQ(is_fake_verb(nullptr), 0);
  EXPECT_EQ(is_unknown_adj(cp("цена").c_str()), 0);     // four letters: too short
  EXPECT_EQ(is_unknown_adj(cp("малия").c_str()), 1);    // five, "ия"
  EXPECT_EQ(is_unknown_adj(cp("ЗЛАТНИЯТ").c_str()), 1);  // "ият", any case
  EXPECT_EQ(is_unknown_adj(cp("белият").c_str()), 1);
  EXPECT_EQ(is_unknown_adj(cp("ятата").c_str()), 0);    // "ата" needs six letters
  EXPECT_EQ(is_unknown_adj(cp("хубаво").c_str()), 0);
}

class TokenCountersTest : public testkit::RunWorld {
 protected:
  // The main table is set up by smakeR before it is filled.
  void fill_main(std::string_view utf8) {
    smakeR();
    fill_token_table_plain(main_token_table, cp(utf8));
  }
};

TEST_F(TokenCountersTest, MarkBeforeAWord) {
  // The separators before "те" are ", ", " ", ", — " and "! ". The one with the dash counts for
  // the dash and not for the comma, so each of the three counters finds one.
  fill_main("Да, те дойдоха. И те, — Те! те");
  EXPECT_EQ(count_comma_plus_word(&right_, cp("те").c_str()), 1);
  EXPECT_EQ(count_mdash_plus_word(&right_, cp("ТЕ").c_str()), 1);
  EXPECT_EQ(count_punct_plus_word(&right_, cp("те").c_str()), 1);  // "! те"
  EXPECT_EQ(count_puncchar_plus_word(&right_, cp("и").c_str(), '.'), 1);
  // The dictionary entry field reads the small table, which is empty.
  smake();
  EXPECT_EQ(count_comma_plus_word(&entry_, cp("те").c_str()), 0);
}

TEST_F(TokenCountersTest, AdjacentWordsOnlyAcrossBlanksAndCarriageReturns) {
  // A line feed breaks adjacency, a lone carriage return does not. "бял" before "кон" therefore
  // counts at " \r" and, ignoring case, at "Бял кон": 2. The case-sensitive counters find one of
  // these each.
  fill_main("бял \r\nкон, бял \rкон бял\r\nкон Бял кон");
  EXPECT_EQ(get_previous_word_ct(&right_, cp("кон").c_str(), cp("бял").c_str()), 2);
  EXPECT_EQ(get_previous_word_ct_CASE(&right_, cp("кон").c_str(), cp("бял").c_str()), 1);
  EXPECT_EQ(get_next_word_ct_CASE(&right_, cp("Бял").c_str(), cp("кон").c_str()), 1);
  EXPECT_EQ(get_next_word_ct_CASE(&right_, cp("бял").c_str(), cp("кон").c_str()), 1);
}

}  // namespace
}  // namespace wb
