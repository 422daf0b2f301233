// The text rules of the word information run's maintainer steps: the type a
// stressed word gets without a lemma, the spellings looked for in the
// explanatory list, the layout of an explanation and the status line of
// the search of every form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/info/info_texts.h"
#include "text/cp1251.h"

namespace wb {
namespace {

std::string cp(std::string_view utf8) { return cp1251::from_utf8(utf8); }
std::string u8(std::string_view s) { return cp1251::to_utf8(s); }

TEST(WordInfoTexts, ANonLemmaTakesItsTypeFromItsEnding) {
  struct Case {
    const char* word;
    const char* code;
  } cases[] = {
      {"пилче", "65"}, {"ПИЛЧЕ", "65"}, {"пиче", "65"},
      {"оче", ""},     // че, but only 3 bytes
      {"мома", "41"},  {"МОМА", "41"}, {"ча", ""},  // а, but only 2 bytes
      {"слух", ""},    {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(non_lemma_type_code(cp(c.word)), c.code);
  }
}

TEST(WordInfoTexts, EveryStressedSpellingOfACandidateInOrder) {
  std::vector<std::string> got;
  for (const std::string& v : explanatory_variants(cp("къща"))) got.push_back(u8(v));
  EXPECT_EQ(got, (std::vector<std::string>{"къща", "`къща", "к`ъща", "къ`ща", "къщ`а", "къща`"}));
  // An accented spelling is cut to 39 bytes; the plain one stays whole.
  const std::string long_word(45, 'a');
  const std::vector<std::string> v = explanatory_variants(long_word);
  ASSERT_EQ(v.size(), 47u);
  EXPECT_EQ(v[0], long_word);
  EXPECT_EQ(v[1], "`" + std::string(38, 'a'));
  EXPECT_EQ(v.back(), std::string(39, 'a'));
}

TEST(WordInfoTexts, TheKeyEndingsAreTriedPlainFirstAndReflexiveLast) {
  const auto& e = explanatory_endings();
  EXPECT_EQ(e.front(), "");
  EXPECT_EQ(e[5], "1.");
  EXPECT_EQ(u8(e[18]), "_СЕ");
  EXPECT_EQ(u8(e[25]), "_СЕ2,");
  EXPECT_EQ(u8(e.back()), "_СИ.");
}

TEST(WordInfoTexts, AnExplanationBreaksBeforeItsSensesAndGroups) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"дом # къща @ сграда", "дом\r# къща\r@ сграда"},
      {"#първо #второ", "#първо\r#второ"},         // the first character stays
      {"дума 1. първо 2. второ", "дума\r#. първо 2. второ"},
      {"11. x", "11. x"},                          // no blank before the 1
      {"a 1", "a 1"},                              // no full stop after it
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    std::string s = cp(c.in);
    prepare_explanation(s);
    EXPECT_EQ(u8(s), c.out);
  }
}

TEST(WordInfoTexts, TheFormSearchStatusPadsByTheEndingAndCountsInBullets) {
  struct Case {
    const char* form;
    int ending, k;
    std::string want;
  } cases[] = {
      {"жените", 3, 2, cp("жените") + " " + std::string(5, ' ') + "\x95\x95"},
      {"плел", 1, 1, cp("плел") + " " + std::string(7, ' ') + "\x95"},
      {"x", 0, 3, "x " + std::string(8, ' ') + "\x95\x95\x95"},
      {"x", 12, 1, "x  \x95"},  // an ending counts as at most 7
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    EXPECT_EQ(form_search_status(cp(c.form), c.ending, c.k), c.want);
  }
}

}  // namespace
}  // namespace wb
