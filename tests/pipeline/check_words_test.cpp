#include <gtest/gtest.h>

#include <vector>

#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "pipeline/checks/check_words.h"
#include "spelling/suggestion_results.h"
#include "tests/kit/list_rows.h"
#include "text/cp1251.h"

namespace wb {
namespace {

constexpr int kRow = list_tables::b_list_row("b_bulgarian");

class CheckWordsLists : public testkit::ListRowsTest {
 protected:
  // The row points at `pairs` (kept by the test), as a reload would leave it.
  void point_at(std::vector<WordPair>& pairs, uint64_t stamp) {
    b_glob[size_t(kRow)].first = pairs.data();
    b_glob[size_t(kRow)].count = long(pairs.size());
    b_glob[size_t(kRow)].stamp = stamp;
  }
  static bool found(std::string_view utf8) { return punct::find_b(kRow, cp1251::from_utf8(utf8)) != nullptr; }
};

// Answers kept over many runs must follow every change of the list: a
// reload elsewhere, a grown list, the same place and size with new pairs.
TEST_F(CheckWordsLists, KeptAnswersFollowTheListTheyCameFrom) {
  const std::string cat = cp1251::from_utf8("котка"), dog = cp1251::from_utf8("куче");
  std::vector<WordPair> only_cat = {{cat.c_str(), nullptr}};
  std::vector<WordPair> only_dog = {{dog.c_str(), nullptr}};
  std::vector<WordPair> both = {{cat.c_str(), nullptr}, {dog.c_str(), nullptr}};
  SuggestionMemo scope;
  point_at(only_cat, 1);
  EXPECT_TRUE(found("котка"));
  EXPECT_FALSE(found("куче"));
  EXPECT_EQ(punct::find_b(kRow, cat)->key, only_cat[0].key);  // the pair itself, not a copy
  point_at(both, 1);  // grown, elsewhere
  EXPECT_TRUE(found("куче"));
  point_at(only_dog, 1);  // another place, same size
  EXPECT_FALSE(found("котка"));
  EXPECT_TRUE(found("куче"));
  only_dog[0] = {cat.c_str(), nullptr};  // changed in place: the writer moves the stamp
  point_at(only_dog, 2);
  EXPECT_TRUE(found("котка"));
  EXPECT_FALSE(found("куче"));
}

// A caller that keeps its answers itself leaves them here only while runs
// share the scope: a lone run's answers are not kept twice. Seen through
// the pairs changed without a stamp, which only a kept answer hides.
TEST_F(CheckWordsLists, AnswersKeptByTheCallerAreKeptHereOnlyInAHeldScope) {
  const std::string cat = cp1251::from_utf8("котка"), dog = cp1251::from_utf8("куче");
  std::vector<WordPair> pairs = {{cat.c_str(), nullptr}};
  point_at(pairs, 4);
  {
    SuggestionMemo lone;
    EXPECT_EQ(punct::find_b_kept_by_caller(kRow, cat), &pairs[0]);
    EXPECT_EQ(punct::find_b(kRow, dog), nullptr);
    pairs[0] = {dog.c_str(), nullptr};
    EXPECT_EQ(punct::find_b(kRow, cat), nullptr);  // asked anew
    EXPECT_EQ(punct::find_b(kRow, dog), nullptr);  // find_b's own answer, kept
  }
  pairs[0] = {cat.c_str(), nullptr};
  SuggestionMemo outer;
  SuggestionMemo held;
  EXPECT_EQ(punct::find_b_kept_by_caller(kRow, cat), &pairs[0]);
  pairs[0] = {dog.c_str(), nullptr};
  EXPECT_EQ(punct::find_b(kRow, cat), &pairs[0]);  // the kept answer
}

// Outside any scope, and in a new one, nothing from before is answered.
TEST_F(CheckWordsLists, AnswersLastOneScope) {
  const std::string cat = cp1251::from_utf8("котка"), dog = cp1251::from_utf8("куче");
  std::vector<WordPair> pairs = {{cat.c_str(), nullptr}};
  point_at(pairs, 7);
  {
    SuggestionMemo scope;
    EXPECT_TRUE(found("котка"));
  }
  pairs[0] = {dog.c_str(), nullptr};  // changed without a stamp: no scope holds answers now
  EXPECT_FALSE(found("котка"));
  EXPECT_TRUE(found("куче"));
  SuggestionMemo next;
  EXPECT_FALSE(found("котка"));
  pairs[0] = {cat.c_str(), nullptr};
  {
    SuggestionMemo again;
    EXPECT_FALSE(found("котка"));  // an inner scope keeps the outer one's answers
  }
}

// Words longer than a token keeps, and empty words, are looked up as given.
TEST_F(CheckWordsLists, OddKeys) {
  const std::string long_word(300, '\xE0');
  std::vector<WordPair> pairs = {{long_word.c_str(), nullptr}};
  point_at(pairs, 3);
  SuggestionMemo scope;
  EXPECT_TRUE(punct::find_b(kRow, long_word) != nullptr);
  EXPECT_FALSE(punct::find_b(kRow, std::string(299, '\xE0')) != nullptr);
  EXPECT_FALSE(punct::find_b(kRow, "") != nullptr);
  EXPECT_EQ(punct::find_b(-1, "x"), nullptr);
  EXPECT_EQ(punct::find_b(list_tables::kBCount, "x"), nullptr);
}

// A list large enough for a key filter is asked through the filter and its
// places: the answers, pairs of equal keys (case ignored) included, are the
// plain search's, and follow the list when it is another one.
TEST_F(CheckWordsLists, ALargeListAnswersAsTheSearch) {
  testkit::Rows rows;
  for (int i = 0; i < 40000; ++i) {
    std::string key = "k";
    for (int k = 0, v = i; k < 4; ++k, v /= 26) key += char('a' + v % 26);
    rows.emplace_back(key, std::nullopt);
  }
  for (const char* w : {"котка", "Котка", "куче", "КУЧЕ", "куче", "вода", "горе-долу", "а"})
    rows.emplace_back(w, std::string(w) + "!");
  const std::vector<std::string> asked_utf8 = {"котка", "КОТКА", "кОтКа", "куче", "Куче", "вода", "водата",
                                               "горе-долу", "горедолу", "а", "А", "б", "kabcd", "KABCD",
                                               "kzzzz", "kzzzzz", "", "котка куче"};
  auto check_all = [&] {
    for (const std::string& u : asked_utf8) {
      const std::string w = cp1251::from_utf8(u);
      EXPECT_EQ(punct::find_b(kRow, w), find_in_b(kRow, w.c_str())) << u;
      EXPECT_EQ(punct::find_b(kRow, w), find_in_b(kRow, w.c_str())) << u << ", asked again";
    }
  };
  set_b(kRow, rows);
  b_glob[size_t(kRow)].stamp = 1;
  SuggestionMemo scope;
  check_all();
  EXPECT_NE(punct::find_b(kRow, cp1251::from_utf8("КОТКА")), nullptr);
  EXPECT_EQ(punct::find_b(kRow, cp1251::from_utf8("котак")), nullptr);
  rows.emplace_back("водата", std::nullopt);
  rows.erase(rows.begin() + 40000);  // котка, the small one
  set_b(kRow, rows);
  b_glob[size_t(kRow)].stamp = 2;
  check_all();
  EXPECT_NE(punct::find_b(kRow, cp1251::from_utf8("водата")), nullptr);
}

// "|"-separated alternatives, case ignored, empty alternatives included.
TEST(CheckWordsAlternatives, WholeAlternativesOnly) {
  struct Case {
    const char* word;
    const char* alternatives;
    bool found;
  };
  const Case cases[] = {
      {"НЕ", "ако|щом|не|но", true},  {"но", "ако|щом|не|но", true},  {"ако", "ако|щом|не|но", true},
      {"н", "не|но", false},          {"неа", "не|но", false},        {"щом", "щом", true},
      {"", "а||б", true},             {"", "а|б", false},             {"", "", true},
      {"аб", "а|б", false},           {"а|б", "а|б", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(punct::in_alternatives(cp1251::from_utf8(c.word), cp1251::from_utf8(c.alternatives)), c.found)
        << c.word << " in " << c.alternatives;
}

}  // namespace
}  // namespace wb
