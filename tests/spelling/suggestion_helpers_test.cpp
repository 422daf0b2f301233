#include "spelling/suggestion_helpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/gmake.h"
#include "spelling/bg_verdict.h"
#include "tests/spelling/bg_suggest_fixture.h"

namespace wb {
namespace {

using spelltest::cp;
using spelltest::u8;

TEST(SuggestionHelpers, SplitsOnly) {
  struct {
    const char* list;
    int splits_only;
  } cases[] = {
      {"a b | c d", 1}, {"a b | c | d e", 0}, {"a | b c", 0},       {"a b", 1},
      {"a", 0},         {"", 0},              {"a b | c d (x)", 1}, {"a b | c (note)", 1},
  };
  for (auto c : cases) EXPECT_EQ(suggestion_is_splits_only(c.list), c.splits_only) << c.list;
  EXPECT_EQ(suggestion_is_splits_only(nullptr), 0);
}

TEST(SuggestionHelpers, ItemWalkDropsNotesAndCutsLongItems) {
  std::string list = "one (tally 3) | two words |   three | " + std::string(200, 'z');
  SuggestionItemWalk walk(list.c_str());
  std::string_view item, gap;
  std::vector<std::string> items;
  while (walk.next(item, &gap)) items.emplace_back(item);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0], "one");
  EXPECT_EQ(items[1], "two words");
  EXPECT_EQ(items[2], "three");
  EXPECT_EQ(items[3].size(), kSuggestionItemMax);
}

TEST(SuggestionHelpers, RemoveWordFromWideList) {
  struct {
    const char16_t* list;
    const char16_t* word;
    const char16_t* left;
  } cases[] = {
      {u"вода", u"вода", u""},
      {u"вода | котка | мляко", u"вода", u"котка | мляко"},
      {u"вода | котка | мляко", u"котка", u"вода | мляко"},
      {u"вода | котка | мляко", u"мляко", u"вода | котка"},
      {u"вода | котка мляко", u"котка", u"вода | котка мляко"},  // part of an item
      {u"водата | котка", u"вода", u"водата | котка"},
  };
  for (auto c : cases) {
    std::u16string buf(c.list);
    remove_word_from_suggestionW(buf.data(), c.word);
    EXPECT_EQ(std::u16string(buf.c_str()), c.left) << cp1251::utf16_to_utf8(c.list);
  }
}

TEST(SuggestionHelpers, RemoveSplitsFromWideList) {
  struct {
    const char16_t* list;
    const char16_t* left;
  } cases[] = {
      {u"a b | c d", u""},      {u"a b | c | d e", u"c"}, {u"a | b c | d", u"a | d"},
      {u"a | b | c d", u"a | b"}, {u"a", u"a"},           {u"", u""},
  };
  for (auto c : cases) {
    std::u16string buf(c.list);
    remove_split_from_suggestionW(buf.data());
    EXPECT_EQ(std::u16string(buf.c_str()), c.left) << cp1251::utf16_to_utf8(c.list);
  }
}

class SuggestionHelpersData : public spelltest::SuggestFixture {};

TEST_F(SuggestionHelpersData, FirstSuggestionThroughTheVerdict) {
  char out[kFirstSuggestionSize];
  std::string w = cp("вдоа");
  ASSERT_EQ(get_first_suggestion(w.c_str(), out), 1) << u8(glSug);
  EXPECT_EQ(u8(out), "вода");
  ASSERT_EQ(get_first_nonsplit_suggestion(w.c_str(), out), 1);
  EXPECT_EQ(u8(out), "вода");
  // A list of splits and one-word items: the first of each kind.
  w = cp("горедолу");
  ASSERT_EQ(get_first_suggestion(w.c_str(), out), 1) << u8(glSug);
  EXPECT_EQ(u8(out), "горе-долу");
  // Known words and empty words give nothing; the setting is restored.
  gl_TREAT_AS_UNKNOWN = 1;
  w = cp("вода");
  EXPECT_EQ(get_first_suggestion(w.c_str(), out), 0);
  EXPECT_EQ(gl_TREAT_AS_UNKNOWN, 1);
  gl_TREAT_AS_UNKNOWN = 0;
  EXPECT_EQ(get_first_suggestion("", out), 0);
  EXPECT_EQ(get_first_suggestion(nullptr, out), 0);
  // No suggestions at all.
  w = cp("жжжжжжжж");
  EXPECT_EQ(get_first_nonsplit_suggestion(w.c_str(), out), 0) << u8(glSug);
}

TEST_F(SuggestionHelpersData, SplitsOnlyListHasNoNonsplitFirst) {
  char out[kFirstSuggestionSize];
  std::string w = cp("иванказа");
  ASSERT_EQ(get_first_suggestion(w.c_str(), out), 1) << u8(glSug);
  EXPECT_EQ(u8(out), "Иван каза");
  EXPECT_EQ(get_first_nonsplit_suggestion(w.c_str(), out), 0);
}

TEST_F(SuggestionHelpersData, CountsFromTheSingleCountingSet) {
  std::strcpy(glSug, " -> x");
  char out[256];
  std::string list = cp("вода | Котки | котки (note) | мляко");
  add_rank_to_all_sugg(list.c_str(), out, sizeof out);
  EXPECT_EQ(u8(out), "вода (1) | Котки (1) | котки (друга капитализация) | мляко (1)");
  // One item: the item, a blank and its count.
  list = cp("котка");
  add_rank_to_all_sugg(list.c_str(), out, sizeof out);
  EXPECT_EQ(u8(out), "котка (1)");
  // Bounded: only whole items that fit.
  char small[16];
  list = cp("вода | котка");
  add_rank_to_all_sugg(list.c_str(), small, sizeof small);
  EXPECT_EQ(u8(small), "вода (1)");
  // No list in the verdict: out untouched.
  std::strcpy(out, "keep");
  std::strcpy(glSug, " -> no suggestions");
  add_rank_to_all_sugg(list.c_str(), out, sizeof out);
  EXPECT_STREQ(out, "keep");
  std::strcpy(glSug, " (uppercase, no spell checking)");
  add_rank_to_all_sugg(list.c_str(), out, sizeof out);
  EXPECT_STREQ(out, "keep");
}

TEST_F(SuggestionHelpersData, BulgarianExtra) {
  EXPECT_EQ(IsBulgarianExtra(cp("вода").c_str()), 1);
  EXPECT_EQ(IsBulgarianExtra(cp("вдоа").c_str()), 0);
}

}  // namespace
}  // namespace wb
