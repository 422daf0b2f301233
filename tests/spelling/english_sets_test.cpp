/*
 * Checks the lookup that tells which English lists hold a word, the handling of words with an
 * apostrophe, and the comparison of a word with a word pair. The fixture fills a few list rows in
 * memory, and the lookups read them through the global tables, so the expected labels hold only
 * for those rows. The label and apostrophe tests go through tables of cases, each traced by its
 * word.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "spelling/english_sets.h"
#include "tests/spelling/english_fixture.h"

namespace wb {
namespace {

using testing_english::EnglishListsTest;
namespace mrow = testing_english::mrow;

class EnglishSetsTest : public EnglishListsTest {
 protected:
  void SetUp() override {
    EnglishListsTest::SetUp();
    // The overlaps matter: "smith" is here and among the surnames, so its lower-case form gets
    // "!name" but flag 0, while "paris", only in a name list, gets flag 1. "going" is what lets
    // "goin'" give result 0.
    set_m(mrow::wl_english, words({"smith", "monday", "word", "going"}));
    set_m(mrow::wl_english2, words({"word"}));
    set_m(mrow::wl_misc3, words({"word"}));
    set_m(mrow::wl_surname, words({"smith"}));
    set_m(mrow::wl_place, words({"paris", "london"}));
    set_m(mrow::wl_place_name, words({"london"}));
    set_m(mrow::wl_abbreviation, words({"etc"}));
    set_m(mrow::wl_foreign, words({"etc"}));
    // This row alone turns the flag of "monday" to 1, though wl_english has the word; "Monday"
    // still gives 0.
    set_b(testing_english::kBCapit, words({"monday"}));
  }
};

TEST_F(EnglishSetsTest, LabelsAndCapitalFlag) {
  struct Case {
    const char* word;
    const char* labels;
    int flag;
    const char* out;  // isinset_out
  } cases[] = {
      {"zzz", "", 0, ""},
      {"paris", "!place", 1, " (CAP !place)"},
      {"PARIS", "place", 0, " (place)"},
      {"smith", "Eng, !name", 0, " (Eng, !name)"},
      {"Smith", "Eng, name", 0, " (Eng, name)"},
      {"london", "!place, !place_name", 1, " (CAP !place, !place_name)"},  // two name lists
      {"monday", "Eng", 1, " (CAP Eng)"},  // capital-listed
      {"Monday", "Eng", 0, " (Eng)"},
      {"word", "Eng, misc3, Eng2", 0, " (Eng, misc3, Eng2)"},  // walk order
      {"etc", "abbr, foreign", 0, " (abbr, foreign)"},         // foreign comes last
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    char labels[kEnglishLabelSize], out[kEnglishLabelSize];
    // Filled with a letter so that the "zzz" case passes only if isinset_out writes the empty
    // string itself.
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(isinset(c.word, labels), c.flag);
    EXPECT_STREQ(labels, c.labels);
    EXPECT_EQ(isinset_out(c.word, out), c.flag);
    EXPECT_STREQ(out, c.out);
  }
}

TEST_F(EnglishSetsTest, EveryListLabelsFromItsCategoryInWalkOrder) {
  std::string expected;
  for (const EnglishSetRow& row : kEnglishSetRows) {
    set_m(row.m_row, words({"omni"}));
    if (!expected.empty()) expected += ", ";
    // "omni" is in lower case, so each proper-name row is expected to mark its label with "!".
    expected += row.proper_name ? "!" : "";
    expected += m_glob[row.m_row].category;
  }
  char labels[kEnglishLabelSize];
  EXPECT_EQ(isinset("omni", labels), 0);  // in wl_english: no capital flag from the name lists
  EXPECT_EQ(labels, expected);
  // Fixed text checks the table's own order, which the loop above would follow whatever it was.
  EXPECT_EQ(expected.substr(0, 19), "Eng, misc3, risky3,");
  EXPECT_EQ(expected.substr(expected.size() - 9), ", foreign");
}

TEST_F(EnglishSetsTest, ApostropheForms) {
  struct Case {
    std::string word;
    int result;
    std::string out;
  } cases[] = {
      {"goin'", 0, "going"},
      {"GOIN'", 0, "GOINg"},
      {"doin'", 2, "doing"},  // -ing form unknown: out keeps it
      {"din'", 2, "din'"},    // four letters: not a dropped g
      {"it's", 1, "it"},
      {"IT'S", 1, "IT"},
      {"I'd", 1, "I"},
      {"it`s", 1, "it"},
      {"it\x91s", 1, "it"},
      {"it\x92s", 1, "it"},
      {"bosses'", 1, "bosses"},
      {"box'", 1, "box"},
      {"cat'", 2, "cat'"},
      {"we'll", 1, "we"},
      {"I've", 1, "I"},
      {"they're", 1, "they"},
      {"THEY'RE", 1, "THEY"},
      {"we\x92ll", 2, "we\x92ll"},  // 'll only with the plain apostrophe
      {"'s", 2, "'s"},
      {"s", 2, "s"},
      {"", 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    char out[64];
    EXPECT_EQ(isapostrophe(c.word.c_str(), out), c.result);
    EXPECT_EQ(std::string(out), c.out);
  }
}

TEST_F(EnglishSetsTest, CmpLinkedIgnoresCase) {
  // The second word is null, so the result has to come from the first.
  WordPair p{"Word", nullptr};
  EXPECT_EQ(cmp_linked("word", p), 0);
  EXPECT_LT(cmp_linked("a", p), 0);
  EXPECT_GT(cmp_linked("zz", p), 0);
  EXPECT_EQ(cmp_linked_void("WORD", &p), 0);
}

}  // namespace
}  // namespace wb
