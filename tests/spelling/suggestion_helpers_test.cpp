/*
 * Checks the functions that walk, trim, pad and annotate suggestion lists: texts whose items are
 * separated by " | ", where a blank inside an item marks a split into words and a bracketed note
 * may follow. The TEST cases work on literal lists alone. The TEST_F cases depend on the words the
 * fixture provides and share the verdict buffer glSug, which one of them fills by hand before its
 * calls. Several functions take the size of their output buffer and are also tried with one too
 * small for the result.
 */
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

// The answer is 1 when every item holds a blank, so one plain word, such as the c in "a b | c | d
// e", makes it 0. The blank before a note counts too, which is why "a b | c (note)" gives 1.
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
  // The 200 letters are cut at the limit and still make one item; the rest does not come back as a
  // fifth.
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
    // The list is edited in place, and one separator goes with the removed item whether it stood
    // first, in the middle or last.
    remove_word_from_suggestionW(buf.data(), c.word);
    // buf keeps its old length after the edit, so the result is read through c_str() up to the new
    // terminator.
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

// A set start adds a blank before an item and a set end adds one after it, on top of those round
// the bar. The end blank goes before a note, not behind it: "a (x)" becomes "a  (x)". An empty
// list is padded like one empty item, hence two blanks.
TEST(SuggestionHelpers, FixSuggStartEndPadsItemsAndNotes) {
  struct {
    const char* list;
    int start, end;
    const char* out;
  } cases[] = {
      {"a | b", 1, 0, " a |  b"},
      {"a | b", 0, 1, "a  | b "},
      {"a (x) | b", 0, 1, "a  (x) | b "},  // no blank before a bar after ") "
      {"a | b (x)", 1, 1, " a  |  b  (x)"},
      {"a | b", 0, 0, "a | b"},
      {"", 1, 1, "  "},
  };
  for (auto c : cases) {
    char out[64];
    const int n = fix_sugg_start_end(c.list, c.start, c.end, out, sizeof out);
    EXPECT_STREQ(out, c.out) << c.list << " " << c.start << c.end;
    EXPECT_EQ(n, int(std::strlen(c.out)));
  }
  char small[6];
  // Six bytes hold five characters and the terminator. The return value is the length written, not
  // that of the full padded list.
  EXPECT_EQ(fix_sugg_start_end("abc | def", 1, 1, small, sizeof small), 5);
  EXPECT_STREQ(small, " abc ");
}

class SuggestionHelpersData : public spelltest::SuggestFixture {};

TEST_F(SuggestionHelpersData, CheckMissingBgInSugg) {
  init_gmake4_limits();
  struct {
    const char* list;
    const char* word;
    const char* out;
  } cases[] = {
      {"", "x", ""},
      {"no suggestions", "x", ""},
      {"вода | вдоа", "x", "вдоа "},
      {"най-добър | по-вдоа", "x", "по-вдоа "},  // the prefix is dropped for the test only
      {"вода вдоа | котка (split at 5)", "x", "вдоа "},
      {"вдоа котка ааа", "x", "вдоа котка ааа "},  // three words: the rest untested
      {"вода котка ааа", "x", "котка ааа "},
      {"вода котка ааа", "a_b", "ааа "},            // "_": each word tested
      {"вода | вдоа | вода | вдоа | вода", "x", "вдоа вдоа (вода  3) (вдоа  2) "},  // by count
  };
  // An unknown word is written each time it occurs, and repeated words are then counted, known
  // ones included. In the last case вдоа is written twice, then вода follows with 3 and вдоа with
  // 2.
  for (auto c : cases) {
    char out[256] = "junk";
    const int n = check_missing_bg_in_sugg(cp(c.list).c_str(), c.word, out, sizeof out);
    EXPECT_EQ(u8(out), c.out) << c.list;
    EXPECT_EQ(n, int(std::strlen(out)));
  }
  // Only whole pieces that fit.
  char small[8];
  // In Windows-1251 "вдоа " takes 5 bytes; "ддд " would bring it to 9, past the 8 there are.
  check_missing_bg_in_sugg(cp("вдоа | ддд | жжж").c_str(), "x", small, sizeof small);
  EXPECT_EQ(u8(small), "вдоа ");
}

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
  // Starting from 1 shows that the caller's own value comes back: a call that merely cleared the
  // setting would leave 0.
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
  // The items come from the argument, but the call also looks at glSug to see whether the verdict
  // offered a list, so any text after the arrow will do here.
  std::strcpy(glSug, " -> x");
  char out[256];
  std::string list = cp("вода | Котки | котки (note) | мляко");
  add_rank_to_all_sugg(list.c_str(), out, sizeof out);
  // The item's own note is dropped. котки repeats Котки but for case, so it gets a remark on its
  // capitals in place of a count.
  EXPECT_EQ(u8(out), "вода (1) | Котки (1) | котки (друга капитализация) | мляко (1)");
  // One item: the item, a blank and its count.
  list = cp("котка");
  add_rank_to_all_sugg(list.c_str(), out, sizeof out);
  EXPECT_EQ(u8(out), "котка (1)");
  // Bounded: only whole items that fit.
  char small[16];
  list = cp("вода | котка");
  // "вода (1)" takes 8 bytes, and " | котка (1)" would need 12 more, past the room of 16.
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
