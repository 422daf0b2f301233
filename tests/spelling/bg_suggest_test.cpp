#include "spelling/bg_suggest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "foundation/key_filter.h"
#include "foundation/list_index.h"
#include "morphology/word_forms.h"
#include "platform/message_box.h"
#include "spelling/bg_suggest_internal.h"
#include "spelling/suggestion_results.h"
#include "text/cp1251.h"
#include "tests/spelling/bg_suggest_fixture.h"

namespace wb {
namespace {

using spelltest::cp;
using spelltest::u8;

struct Got {
  std::string sh, lng;
  int ct;
};

Got suggest(int list, std::string_view utf8) {
  std::string w = cp(utf8);
  spellcheck_bg(list, w.data(), 1);
  EXPECT_EQ(w, cp(utf8)) << "the word is given back unchanged";
  return {u8(spelling_sh), u8(spelling_long), gl_suggest_ct};
}

class BgSuggestTest : public spelltest::SuggestFixture {};

// Every behaviour on the one fixture: the short list, the long list and the
// count, in the pinned order.
TEST_F(BgSuggestTest, CasesOnTheFixture) {
  struct Case {
    const char* what;
    int list;
    const char* word;
    const char* sh;
    const char* lng;
    int ct;
  };
  const Case cases[] = {
      {"н: three forced replacements in order", 11, "н", "и | на | й",
       "1. и (н -> и) (rank -5) 2. на (н -> на) (rank -4) 3. й (н -> й) (rank -3)", 3},
      {"Н: the capitals", 11, "Н", "И | На | Й",
       "1. И (Н -> И) (rank -5) 2. На (Н -> На) (rank -4) 3. Й (Н -> Й) (rank -3)", 3},
      {"з: the list's rank", 11, "з", "в", "1. в (з -> в) (rank 3)", 1},
      {"ж: no table row, nothing", 11, "ж", "", "", 0},
      {"the empty word", 11, "", "", "", 0},
      {"capital kept on the new first letter", 11, "Хвода", "Вода",
       "1. Вода (drop Х 1) (rank 150)", 1},
      {"inserted hyphen first on list 11", 11, "горедолу", "горе-долу | горе долу",
       "1. горе-долу (add - 5) (rank -1) 2. горе долу (split at 4, 150 & 160) (rank 4517)", 2},
      {"inserted hyphen last on list 12", 12, "горедолу", "горе долу | горе-долу",
       "1. горе долу (split at 4, 900 & 800) (rank 4591) 2. горе-долу (add - 5) (rank -1)", 2},
      {"a split after the ranked word of as many edits, whatever their scores", 11, "въвден",
       "въведен | във ден",
       "1. въведен (add е 4) (rank 8000) 2. във ден (split at 3, 30 & 100) (rank 4511)", 2},
      {"a letter left out is a likelier slip than one struck for another", 11, "кот", "кота | кит",
       "1. кота (add а 4) (rank 1000) 2. кит (change и 2) (rank 100)", 2},
      {"known halves around a hyphen: split, em dash last", 11, "вода-котка",
       "вода котка | вода — котка",
       "1. вода котка (split at 4, 150 & 7000) (rank 7000) "
       "2. вода — котка (mdash at 4, 150 & 7000) (rank 500000)",
       2},
      {"-име: the form without е first; a fixed piece last", 11, "четиме",
       "четим | четите | четим е",
       "1. четим (drop last е 6) (rank -1) 2. четите (change т 5) (rank 10) "
       "3. четим е (split at 5, 900 & 500001) (rank 500001)",
       3},
      {"one word by two edits: offered once, the place skipped", 11, "нъй-добър",
       "най-добър | нъй-добъ",
       "1. най-добър (най?) (rank -1) 3. нъй-добъ (drop last р 9) (rank 9000)", 2},
      {"confusion pair scores 1", 11, "шастие", "щастие", "1. щастие (change щ 1) (rank 1)", 1},
      {"digraph position from 0, capital", 11, "Иабълка", "Ябълка", "1. Ябълка (я 0) (rank -1)",
       1},
      {"digraph in the middle", 11, "моиа", "моя", "1. моя (я 2) (rank -1)", 1},
      {"two letters for a capital before a capital", 11, "ЧОБ", "ДЖОБ",
       "1. ДЖОБ (дж 0) (rank 500000)", 1},
      {"two letters for a capital before a small letter", 11, "Чоб", "Джоб",
       "1. Джоб (дж 0) (rank 500000)", 1},
      {"repeated letter", 11, "водааа", "вода", "1. вода (repeated \"а\" 4-6) (rank 150)", 1},
      {"repeated syllable", 11, "водода", "вода", "1. вода (syllable 2-3) (rank 150)", 1},
      {"swapped neighbours", 11, "вдоа", "вода", "1. вода (swap д-о 2-3) (rank 150)", 1},
      {"letter added in front of a capitalised word", 11, "Ода", "Вода",
       "1. Вода (add в 1) (rank 150)", 1},
      {"proper-name split: capitalised first", 11, "иванказа", "Иван каза | иван каза",
       "1. Иван каза (split at 4, 500001 & 100) (rank 500002) "
       "2. иван каза (split at 4, 500001 & 100) (rank 500004)",
       2},
      {"no value: 500000 on list 11", 11, "рядкоо", "рядко",
       "1. рядко (drop last о 6) (rank 500000)", 1},
      {"a form only the word forms hold comes after an unranked listed word", 11, "нува",
       "нива | нова", "1. нива (change и 2) (rank 500000) 2. нова (change о 2) (rank 500001)", 2},
      {"list 0: text words with case, 5000", 0, "котк", "котка",
       "1. котка (add а 5) (rank 5000)", 1},
      {"list 0: the capital stays, and only that spelling is a text word", 0, "Воды", "Вода",
       "1. Вода (change а 4) (rank 5000)", 1},
      {"deep pass off: nothing two edits away", 11, "елекртичесвто", "", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Got g = suggest(c.list, c.word);
    EXPECT_EQ(g.sh, c.sh);
    EXPECT_EQ(g.lng, c.lng);
    EXPECT_EQ(g.ct, c.ct);
    EXPECT_EQ(false_positive, 0);
  }
  EXPECT_TRUE(platform::default_message_box_host().calls.empty());
}

TEST_F(BgSuggestTest, DeepPassFindsWhatOneEditMisses) {
  deep(1);
  Got g = suggest(11, "елекртичесвто");
  EXPECT_EQ(g.sh, "електричество");
  EXPECT_EQ(g.lng, "1. електричество (EXTRA) (rank 2000)");
  // Not when an edit found something, nor for short or hyphenated words.
  EXPECT_EQ(suggest(11, "вдоа").sh, "вода");
  EXPECT_EQ(suggest(11, "елекр-ичесвто").ct, 0);
}

// The pass's look-up by end letters drops no key that the similarity test
// takes: for words two edits from each key, the EXTRA suggestions are the
// keys the test accepts.
TEST_F(BgSuggestTest, DeepPassOffersEveryKeyTheTestTakes) {
  deep(1);
  const ListInfo& list = b_glob[11];
  int compared = 0;
  for (long i = 0; i < list.count; ++i) {
    const std::string key = list.first[i].key.get();
    if (key.size() < 6 || key.find('-') != std::string::npos) continue;  // the pass skips hyphens
    for (int edit = 0; edit < 7; ++edit) {
      std::string w = key;
      // Two edits: one of the first two letters and one of the last two
      // changed, or a letter inside dropped and another doubled; or the
      // length changed: one or two letters inside dropped or put in.
      if (edit == 0) w[0] = w[0] == '\xE0' ? '\xE1' : '\xE0', w[w.size() - 2] = '\xFF';
      if (edit == 1) w[1] = '\xFF', w[w.size() - 1] = '\xFE';
      if (edit == 2) w.erase(2, 1), w.insert(4, 1, w[4]);
      if (edit == 3) w.erase(3, 1), w.insert(3, 1, '\xF9');
      if (edit == 4) w.erase(2, 1), w[w.size() - 1] = '\xFE';
      if (edit == 5) w.insert(3, "\xF9\xF9");
      if (edit == 6) w.erase(2, 2);
      std::string expected;
      for (long k = 0; k < list.count; ++k)
        if (bg_deep_match(w, list.first[k].key.get()))
          expected += (expected.empty() ? "" : " | ") + std::string(list.first[k].key.get());
      std::string copy = w;
      spellcheck_bg(11, copy.data(), 0);
      if (gl_suggest_ct > 0 && std::string(spelling_long).find("(EXTRA)") == std::string::npos) continue;
      SCOPED_TRACE(u8(w));
      EXPECT_EQ(u8(spelling_sh), u8(expected));
      ++compared;
    }
  }
  EXPECT_GT(compared, 4);
}

// The pass reads only keys of the word's length give or take 2 that share
// three of its four end letters: for each of the four left unshared and
// each length, a word the test takes a key for gets that key, as a scan of
// the whole list finds it.
TEST_F(BgSuggestTest, DeepPassFindsKeysByEachThreeEndsAndEachLength) {
  deep(1);
  const ListInfo& list = b_glob[11];
  const std::string key = cp("електричество");
  for (size_t end : {size_t(0), size_t(1), key.size() - 2, key.size() - 1})
    for (int grow = -2; grow <= 2; ++grow) {
      std::string w = key;
      w[end] = '\xFF';  // я: in no key there
      if (grow < 0) w.erase(5, size_t(-grow));
      if (grow > 0) w.insert(5, size_t(grow), '\xF9');
      if (grow == 0) w[5] = '\xF9';  // two edits: none of the one-edit steps finds it
      std::string expected;
      for (long k = 0; k < list.count; ++k)
        if (bg_deep_match(w, list.first[k].key.get()))
          expected += (expected.empty() ? "" : " | ") + std::string(list.first[k].key.get());
      SCOPED_TRACE(u8(w));
      ASSERT_EQ(u8(expected), "електричество");
      std::string copy = w;
      spellcheck_bg(11, copy.data(), 0);
      EXPECT_EQ(u8(spelling_long), "1. електричество (EXTRA) (rank 2000)");
    }
}

// The pass reads a summary of the list's keys made at its first use: a key
// changed in place since is read as it is now.
TEST_F(BgSuggestTest, DeepPassReadsTheListAsItIsNow) {
  deep(1);
  EXPECT_EQ(suggest(11, "магазнчте").ct, 0);
  ListInfo& list = b_glob[11];
  WordPair* cat = nullptr;
  for (long i = 0; i < list.count; ++i)
    if (cp1251::to_utf8(list.first[i].key.get()) == "котка") cat = &list.first[i];
  ASSERT_NE(cat, nullptr);
  static const std::string shop = cp("магазинче");
  cat->key = shop.c_str();
  EXPECT_EQ(suggest(11, "магазнчте").lng, "1. магазинче (EXTRA) (rank 7000)");
}

// In a list longer than the keys the pass asks again to tell it from
// another, a key its writer changed in place (the count the same, the list
// stamped) is read as it is now.
TEST_F(BgSuggestTest, DeepPassReadsAKeyItsWriterChanged) {
  spelltest::ListRows rows = spelltest::main_list();
  for (int i = 0; i < 300; ++i) rows.push_back({"щъркел" + std::to_string(1000 + i), "5000"});
  d.list("b_bulgarian", spelltest::sorted(rows));
  reset_list_store();
  reset_list_texts();
  testkit::fill_store_from(d);
  deep(1);
  ListInfo& list = b_glob[11];
  ASSERT_GT(list.count, 300);
  EXPECT_EQ(suggest(11, "магазнчте").ct, 0);
  const auto sampled = [&](long at) {
    for (long k = 0; k < 64; ++k)
      if (k * (list.count - 1) / 63 == at) return true;
    return false;
  };
  long cat = -1;
  for (long i = 0; i < list.count; ++i)
    if (cp1251::to_utf8(list.first[i].key.get()) == "котка") cat = i;
  ASSERT_GE(cat, 0);
  ASSERT_FALSE(sampled(cat)) << "the fixture puts the key between the samples";
  static const std::string shop = cp("магазинче");
  list.first[cat].key = shop.c_str();
  stamp_list(list);
  EXPECT_EQ(suggest(11, "магазнчте").lng, "1. магазинче (EXTRA) (rank 7000)");
}

// More keys pass the similarity test than the table holds, of three
// lengths mixed in list order, each in all four end-letter groups: the pass
// takes them in list order, each once, until the table is full.
TEST_F(BgSuggestTest, DeepPassFillsTheTableInListOrder) {
  const std::string word = cp("абвгдежзийклмноп");
  spelltest::ListRows rows = spelltest::main_list();
  std::vector<std::string> made;
  for (int x = 0xE0; x <= 0xFF; ++x)
    for (int y = 0xE0; y <= 0xFF; ++y) {
      std::string two = word;  // two letters inside changed
      two[5] = char(x), two[9] = char(y);
      if (x != uint8_t(word[5]) && y != uint8_t(word[9])) made.push_back(two);
      std::string longer = word;  // two put in
      made.push_back(longer.insert(7, {char(x), char(y)}));
    }
  for (size_t i = 3; i < 12; ++i) made.push_back(std::string(word).erase(i, 2));  // two dropped
  for (const std::string& k : made) rows.push_back({u8(k), "5000"});
  d.list("b_bulgarian", spelltest::sorted(rows));
  reset_list_store();
  reset_list_texts();
  testkit::fill_store_from(d);
  deep(1);
  const ListInfo& list = b_glob[size_t(bg_list::b_bulgarian)];
  std::vector<std::string> expected;
  for (long i = 0; i < list.count; ++i)
    if (bg_deep_match(word, list.first[i].key.get()))
      expected.push_back(std::string(list.first[i].key.get()) + " (EXTRA)");
  bgs::Context c(bg_list::b_bulgarian, word.c_str(), word.size());
  bgs::step_deep(c);
  ASSERT_TRUE(c.full());
  ASSERT_GT(c.count(), 500);
  ASSERT_LT(size_t(c.count()), expected.size()) << "the fixture holds more than the table";
  expected.resize(size_t(c.count()));
  std::vector<std::string> got;
  for (const bgs::Candidate& k : c) got.push_back(c.text_of(k));
  EXPECT_EQ(got, expected);
  // The same again: the marks of the first word were all cleared.
  bgs::Context again(bg_list::b_bulgarian, word.c_str(), word.size());
  bgs::step_deep(again);
  std::vector<std::string> second;
  for (const bgs::Candidate& k : again) second.push_back(again.text_of(k));
  EXPECT_EQ(second, expected);
}

TEST_F(BgSuggestTest, AlwaysSuggestNeverOffersTheWordItself) {
  deep(1);
  gl_ALLWAYS_SUGGEST = 1;
  Got g = suggest(11, "електричество");
  EXPECT_EQ(g.ct, 0) << g.lng;
  EXPECT_EQ(g.sh, "");
  gl_ALLWAYS_SUGGEST = 0;
  EXPECT_EQ(suggest(11, "електричество").sh, "електричество");
}

TEST_F(BgSuggestTest, LongWordsGetNothingAndClearTheResults) {
  false_positive = 1;
  gl_suggest_ct = 7;
  std::strcpy(spelling_sh, "old");
  std::string w(64, '\xE0');
  spellcheck_bg(11, w.data(), 0);
  EXPECT_EQ(gl_suggest_ct, 0);
  EXPECT_STREQ(spelling_sh, "");
  EXPECT_STREQ(spelling_long, "");
  EXPECT_EQ(false_positive, 0);
  // 63 bytes is still checked.
  w.resize(63);
  spellcheck_bg(11, w.data(), 0);
  EXPECT_EQ(gl_suggest_ct, 0);
}

TEST_F(BgSuggestTest, FullStoresStopAddingAndNothingOverflows) {
  // A text whose words are every one-letter change of a 45-letter word:
  // more candidates than the pool and the results hold.
  const std::string base(45, '\xEE');  // о
  gmake_release_all();
  gmake1();
  for (size_t p = 0; p < base.size(); ++p)
    for (int l = 0xE0; l <= 0xFF; ++l) {
      if (l == 0xEE) continue;
      std::string v = base;
      v[p] = char(l);
      PutInG(v.c_str());
    }
  FinishGmake();
  std::string w = base;
  spellcheck_bg(0, w.data(), 0);
  ASSERT_GT(gl_suggest_ct, 100);
  EXPECT_LT(std::strlen(spelling_sh), kSuggestionTextSize);
  EXPECT_LT(std::strlen(spelling_long), kSuggestionTextSize);
  // The count is exactly what the short list holds, all whole words.
  int items = 1;
  for (const char* p = spelling_sh; (p = std::strstr(p, " | ")); p += 3) ++items;
  EXPECT_EQ(items, gl_suggest_ct);
  EXPECT_EQ(std::strlen(spelling_sh), size_t(gl_suggest_ct) * 45 + size_t(gl_suggest_ct - 1) * 3);
  EXPECT_NE(spelling_long[std::strlen(spelling_long) - 1], ' ');
}

// Inside a memo a repeated word gets the fresh results, on the text's own
// list (0) too while its words stay.
TEST_F(BgSuggestTest, MemoGivesTheFreshResults) {
  const struct {
    int list;
    const char* word;
  } words[] = {{11, "н"}, {11, "горедолу"}, {12, "горедолу"}, {11, "ж"}, {11, "вдоа"}, {0, "котк"}};
  std::vector<Got> fresh;
  for (const auto& w : words) fresh.push_back(suggest(w.list, w.word));
  SuggestionMemo memo;
  const uint64_t hits = suggestion_memo_hits();
  for (int round = 0; round < 2; ++round)
    for (size_t i = 0; i < std::size(words); ++i) {
      SCOPED_TRACE(std::string(words[i].word) + " on list " + std::to_string(words[i].list));
      std::strcpy(spelling_sh, "stale");
      gl_suggest_ct = 42;
      const Got g = suggest(words[i].list, words[i].word);
      EXPECT_EQ(g.sh, fresh[i].sh);
      EXPECT_EQ(g.lng, fresh[i].lng);
      EXPECT_EQ(g.ct, fresh[i].ct);
    }
  EXPECT_EQ(suggestion_memo_entries(), std::size(words));
  EXPECT_EQ(suggestion_memo_hits() - hits, std::size(words));
}

// The text's own list as suggestions_from_text leaves it: the words (UTF-8)
// with their counts, sorted by bytes.
void text_words(const std::vector<std::pair<std::string, uint32_t>>& words) {
  gmake_release_all();
  gmake1();
  for (const auto& [w, count] : words) PutInG_n(cp(w).c_str(), count);
  FinishGmake();
  std::sort(g_floor, g_nd, [](const TokenCounter& a, const TokenCounter& b) { return std::strcmp(a.text, b.text) < 0; });
}

// The text's list changes between two questions for one word inside one
// memo: a word the steps can find entering or leaving it changes the
// results at once; a word they cannot find, or a count, keeps them (the
// memo answers).
TEST_F(BgSuggestTest, TextListResultsFollowTheWordsNearTheWord) {
  using Words = std::vector<std::pair<std::string, uint32_t>>;
  struct Case {
    const char* what;
    const char* word;
    Words before, after;
    const char* sh_before;
    const char* sh_after;
    bool kept;  // the second answer is the memo's
  };
  const Case cases[] = {
      {"a close word enters", "котко", {{"котко", 1}, {"мляко", 2}}, {{"котка", 5}, {"котко", 1}, {"мляко", 2}},
       "", "котка", false},
      {"a close word leaves", "котко", {{"котка", 5}, {"котко", 1}}, {{"котко", 1}}, "котка", "", false},
      {"one of two leaves", "котко", {{"котка", 5}, {"котко", 1}, {"котков", 1}}, {{"котко", 1}, {"котков", 1}},
       "котков | котка", "котков", false},
      {"a swap four apart enters", "евстаро", {{"евстаро", 1}}, {{"австеро", 1}, {"евстаро", 1}}, "", "австеро",
       false},
      {"a digraph of two letters for one enters", "щастие", {{"щастие", 1}}, {{"шчастие", 1}, {"щастие", 1}}, "",
       "шчастие", false},
      {"a digraph of one letter for two enters", "шчастие", {{"шчастие", 1}}, {{"шчастие", 1}, {"щастие", 1}}, "",
       "щастие", false},
      {"a long repeated syllable: the word without it enters", "заеднозаедното", {{"заеднозаедното", 1}},
       {{"заеднозаедното", 1}, {"заедното", 1}}, "", "заедното", false},
      {"a letter written seven times: the word with it once enters", "мммммммама", {{"мммммммама", 1}},
       {{"мама", 1}, {"мммммммама", 1}}, "", "мама", false},
      {"the word itself leaves", "котко", {{"котка", 5}, {"котко", 1}}, {{"котка", 5}}, "котка", "котка", false},
      {"a far word enters", "котко", {{"котка", 5}, {"котко", 1}},
       {{"вишня", 3}, {"водата", 1}, {"котенце", 1}, {"котка", 5}, {"котко", 1}}, "котка", "котка", true},
      {"counts change", "котко", {{"котка", 5}, {"котко", 1}}, {{"котка", 1}, {"котко", 9}}, "котка", "котка",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SuggestionMemo memo;
    text_words(c.before);
    EXPECT_EQ(suggest(0, c.word).sh, c.sh_before);
    text_words(c.after);
    const uint64_t hits = suggestion_memo_hits();
    const Got after = suggest(0, c.word);
    EXPECT_EQ(after.sh, c.sh_after);
    EXPECT_EQ(suggestion_memo_hits() - hits, c.kept ? 1u : 0u);
    const SuggestionMemoAside fresh;
    const Got scratch = suggest(0, c.word);
    EXPECT_EQ(after.lng, scratch.lng);
    EXPECT_EQ(after.ct, scratch.ct);
  }
}

// A suggestion is a word the verdict takes: not a form the tables make for
// a listed lemma that no list holds (четеш of the listed чета), not a word a
// list row flags (кота as a misspelling); of the text's words, none the
// verdict knows for wrong, while a word no list or table knows is still
// offered (a term spelt two ways).
TEST_F(BgSuggestTest, NoSuggestionIsAWordTheVerdictFlags) {
  testkit::ListRows rows = spelltest::main_list();
  rows.push_back({"чета", "500"});
  rows.push_back({"четем", "600"});
  d.list("b_bulgarian", spelltest::sorted(rows));
  d.list("b_bulgarian_misspelling", {{"кота", "кода"}});
  reset_list_store();
  reset_list_texts();
  testkit::fill_store_from(d);
  gl_fg_bulg_cut = 1;
  const struct {
    const char* what;
    int list;
    const char* word;
    const char* sh;
  } cases[] = {
      {"an unvouched form of a listed verb goes, a listed one stays", 11, "четеж", "четем"},
      {"a listed misspelling", 11, "кот", "кит"},
      {"of the text: the unvouched form goes", 0, "четеж", "четем"},
      {"of the text: a word nothing knows stays", 0, "млеко", "мляко"},
  };
  text_words({{"четеш", 3}, {"четем", 1}, {"мляко", 2}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(suggest(c.list, c.word).sh, c.sh);
  }
}


// by edits no step makes), changed between rounds: inside one memo each
// word's results are those of a search from scratch, in order.
TEST_F(BgSuggestTest, TextListResultsInAMemoAreThoseFromScratch) {
  const std::vector<std::string> stems = {cp("котката"), cp("заеднозаедно"), cp("Водата"), cp("мммммама"),
                                          cp("вишня"), cp("евстаро"), cp("щастие"), cp("ко"), cp("Юлия"), cp("цветя"), cp("джоб"),
                                          cp("шчастие"), cp("тсветьо")};
  std::mt19937 rng(5);
  auto letter = [&] { return char(0xE0 + rng() % 32); };
  auto edited = [&](std::string w) {
    for (int edits = 1 + int(rng() % 2); edits > 0 && !w.empty(); --edits) {
      const size_t at = rng() % w.size();
      switch (rng() % 8) {
        case 0: w.erase(at, 1); break;
        case 1: w.insert(at, 1, letter()); break;
        case 2: w[at] = letter(); break;
        case 3: std::swap(w[at], w[std::min(w.size() - 1, at + 1 + rng() % 4)]); break;
        case 4: w.insert(at, w.substr(at, 2 + rng() % 6)); break;  // a syllable written again
        case 5: w.erase(at, 1 + rng() % 6); break;
        case 6: w = cp1251::to_upper(w.substr(0, 1)) + w.substr(1); break;
        default: {  // a digraph's letters for one another
          static const std::pair<std::string, std::string> kPairs[] = {
              {cp("щ"), cp("шч")}, {cp("щ"), cp("шт")}, {cp("ю"), cp("ьо")}, {cp("я"), cp("иа")},
              {cp("я"), cp("ия")}, {cp("ц"), cp("тс")}, {cp("ч"), cp("дж")}, {cp("е"), cp("ьо")}};
          const auto& [one, two] = kPairs[rng() % std::size(kPairs)];
          const bool to_two = rng() % 2;
          const std::string& from = to_two ? one : two;
          if (const size_t i = w.find(from); i != std::string::npos) w.replace(i, from.size(), to_two ? two : one);
          break;
        }
      }
    }
    return w;
  };
  std::vector<std::string> pool = stems;
  for (int i = 0; i < 400; ++i) pool.push_back(edited(stems[rng() % stems.size()]));
  SuggestionMemo memo;
  const uint64_t hits = suggestion_memo_hits();
  int found = 0;
  for (int round = 0; round < 40; ++round) {
    gmake_release_all();
    gmake1();
    for (const std::string& w : pool)
      if (rng() % 3 == 0) PutInG_n(w.c_str(), 1 + uint32_t(rng() % 4));
    FinishGmake();
    std::sort(g_floor, g_nd, [](const TokenCounter& a, const TokenCounter& b) { return std::strcmp(a.text, b.text) < 0; });
    for (const std::string& w : pool) {
      if (rng() % 4 != 0) continue;
      std::string word = w;
      spellcheck_bg(0, word.data(), 0);
      const Got kept{spelling_sh, spelling_long, gl_suggest_ct};
      const SuggestionMemoAside aside;
      spellcheck_bg(0, word.data(), 0);
      ASSERT_EQ(kept.lng, spelling_long) << "round " << round << ", word " << u8(w);
      ASSERT_EQ(kept.sh, spelling_sh);
      ASSERT_EQ(kept.ct, gl_suggest_ct);
      found += kept.ct > 0;
    }
  }
  EXPECT_GT(found, 500) << "the lists hold words the steps find";
  EXPECT_GT(suggestion_memo_hits() - hits, 500u) << "the memo answered";
}

// Inside a TextListScope the text's list gives the results of a search of
// the set, on sets of many words and a set of none, and a set that grows
// while the scope lives is searched again. Asked once each, the results
// are not kept in a lone run's memo; otherwise they are.
TEST_F(BgSuggestTest, TextListScopeGivesTheSearchsResults) {
  const std::vector<std::string> stems = {"котката", "заедно", "Водата", "вишня", "щастие", "ко", "цветя", "джоб"};
  std::mt19937 rng(11);
  std::vector<std::string> pool;
  for (const std::string& stem : stems) {
    pool.push_back(stem);
    const std::string w = cp(stem);
    for (int i = 0; i < 12; ++i) {
      std::string v = w;
      const size_t at = rng() % v.size();
      if (i % 3 == 0) v.erase(at, 1);
      else if (i % 3 == 1) v.insert(at, 1, char(0xE0 + rng() % 32));
      else v[at] = char(0xE0 + rng() % 32);
      pool.push_back(u8(v));
    }
  }
  std::sort(pool.begin(), pool.end());
  pool.erase(std::unique(pool.begin(), pool.end()), pool.end());
  auto results = [&] {
    std::vector<Got> got;
    for (const std::string& w : pool) got.push_back(suggest(0, w));
    return got;
  };
  auto same = [&](const std::vector<Got>& a, const std::vector<Got>& b) {
    for (size_t i = 0; i < pool.size(); ++i) {
      ASSERT_EQ(a[i].lng, b[i].lng) << pool[i];
      ASSERT_EQ(a[i].ct, b[i].ct) << pool[i];
    }
  };
  int found = 0;
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    std::vector<std::pair<std::string, uint32_t>> first, grown;
    for (const std::string& w : pool) {
      const uint32_t count = 1 + uint32_t(rng() % 3);
      if (round < 5 && rng() % 2) first.emplace_back(w, count);
      grown.emplace_back(w, count);
    }
    text_words(grown);
    const std::vector<Got> searched_grown = results();
    text_words(first);
    const std::vector<Got> searched = results();
    for (const Got& g : searched) found += g.ct > 0;
    const TextListScope scope(round % 2 == 0);
    same(results(), searched);
    for (const auto& [w, count] : grown)
      if (std::find(first.begin(), first.end(), std::pair(w, count)) == first.end()) PutInG_n(cp(w).c_str(), count);
    FinishGmake();
    std::sort(g_floor, g_nd, [](const TokenCounter& a, const TokenCounter& b) { return std::strcmp(a.text, b.text) < 0; });
    ASSERT_EQ(size_t(g_nd - g_floor), grown.size());
    same(results(), searched_grown);
  }
  EXPECT_GT(found, 100) << "the sets hold words the steps find";

  text_words({{"котка", 2}, {"котко", 1}});
  const std::string asked = cp("котко");
  for (const bool once : {true, false}) {
    SCOPED_TRACE(once);
    SuggestionMemo run;
    const TextListScope scope(once);
    std::string w = asked;
    spellcheck_bg(0, w.data(), 0);
    EXPECT_EQ(u8(spelling_sh), "котка");
    EXPECT_EQ(suggestion_memo_entries(), once ? 0u : 1u);
  }
}

// A recalled result keeps the writer's refusal: nothing more is appended.
TEST(SuggestionMemoRecall, KeepsTheRefusalState) {
  SuggestionMemo memo;
  clear_suggestion_results();
  const std::string big(kSuggestionTextSize / 2, 'a');
  while (put_suggestion(big, big)) {
  }
  ASSERT_TRUE(suggestion_results_full());
  const std::string sh = spelling_sh;
  remember_suggestions("key");
  clear_suggestion_results();
  ASSERT_TRUE(recall_suggestions("key"));
  EXPECT_EQ(spelling_sh, sh);
  EXPECT_TRUE(suggestion_results_full());
  EXPECT_FALSE(put_suggestion("b", "b"));
  EXPECT_FALSE(recall_suggestions("another key"));
}

// A memo held over many runs that fills up drops what the newest run has
// not asked for, and keeps what it has; the results stay right.
TEST(SuggestionMemoRecall, AFullMemoDropsWhatTheLatestRunLeftUnused) {
  SuggestionMemo held;
  clear_suggestion_results();
  ASSERT_TRUE(put_suggestion("котка", "котка"));
  const std::string sh = spelling_sh;
  const std::string pad(size_t(1) << 20, 'k');
  auto key = [&](int i) { return pad + std::to_string(i); };
  int kept = 0;
  {
    SuggestionMemo first_run;
    while (suggestion_memo_entries() == size_t(kept) && kept < 200) remember_suggestions(key(kept++));
  }
  const size_t full = suggestion_memo_entries();
  ASSERT_LT(full, size_t(kept)) << "the memo never filled";
  SuggestionMemo second_run;
  clear_suggestion_results();
  ASSERT_TRUE(recall_suggestions(key(0)));
  EXPECT_EQ(spelling_sh, sh);
  remember_suggestions(key(1000));
  EXPECT_EQ(suggestion_memo_entries(), 2u) << "the unused results were dropped, the new one kept";
  EXPECT_TRUE(recall_suggestions(key(0)));
  EXPECT_TRUE(recall_suggestions(key(1000)));
  EXPECT_FALSE(recall_suggestions(key(1)));
}

// A list large enough for the key filters (their runs of four bytes, the
// hash filter, the batches fetched ahead, the word's own runs standing in
// for a candidate's) gives the same suggestions as the small list: the
// added words are Latin, no edit of a Cyrillic word. The edits at the
// word's ends and near them, two-letter words and the longest word take
// the edge cases of the runs a changed place touches.
// The fixture's main list with 40,000 Latin keys after it: large enough
// for the list to get its key filter.
testkit::ListRows main_list_with_filler() {
  testkit::ListRows big = spelltest::main_list();
  for (int i = 0; i < 40000; ++i) {
    std::string key = "zz";
    for (int k = 0, v = i; k < 4; ++k, v /= 26) key += char('a' + v % 26);
    big.emplace_back(key, "9999");
  }
  return big;
}

TEST_F(BgSuggestTest, KeyFiltersOfALargeListLoseNoCandidate) {
  std::string longest;
  while (longest.size() < (62 - 12) * 2) longest += "а";  // two bytes a letter in UTF-8
  longest += "електричеств";  // 62 letters; one more is the longest word
  std::vector<std::string> words = {"Хвода", "горедолу", "вода-котка", "четиме", "нъй-добър", "шастие",
                                    "Иабълка", "моиа", "ЧОБ", "водааа", "водода", "вдоа", "вдао", "Ода",
                                    "иванказа", "рядкоо", "нува", "котак", "ябалка", "нва", "ЕЛЕКТРИЧЕСТВ",
                                    "щастиее", "и", "н", "ит", "ки", "ти", "бота", "котко", "кто", "ВОТА",
                                    "окта", "котаа", "ъкота", longest, longest + "о", "ед",
                                    // one change or addition from forms the list lacks
                                    "градофе", "жни", "Чити", "плетенотоо"};
  std::vector<Got> small;
  for (const std::string& w : words) small.push_back(suggest(11, w.c_str()));

  testkit::ListRows big = main_list_with_filler();
  d.list("b_bulgarian", spelltest::sorted(big));
  testkit::fill_store_from(d);
  gl_fg_bulg_cut = 1;
  ASSERT_EQ(b_glob[size_t(bg_list::b_bulgarian)].count, long(big.size()));
  ASSERT_NE(list_key_filter(b_glob[size_t(bg_list::b_bulgarian)].first,
                            b_glob[size_t(bg_list::b_bulgarian)].count),
            nullptr);
  for (size_t i = 0; i < std::size(words); ++i) {
    SCOPED_TRACE(words[i]);
    Got g = suggest(11, words[i].c_str());
    EXPECT_EQ(g.sh, small[i].sh);
    EXPECT_EQ(g.lng, small[i].lng);
    EXPECT_EQ(g.ct, small[i].ct);
  }
}

// The letters a large list's filter keeps for its holes only spare work:
// a list of Cyrillic words, full enough that absent letters pass its
// table, gives the same suggestions for misspellings of its words (each
// edit, at each end) as the same list whose filter keeps no letters.
namespace filter_without_letters {
bool made(const WordPair* first, long count, std::shared_ptr<KeyFilter>& filter,
          std::shared_ptr<HashedPlaces>& places) {
  size_t holes = 0;
  for (long i = 0; i < count; ++i) holes += KeyFilter::holes_of(first[i].key);
  auto f = std::make_shared<KeyFilter>(size_t(count), holes);
  {
    KeyFilter::Adder adder(*f);
    for (long i = 0; i < count; ++i) adder.add(first[i].key, KeyFilter::hash(first[i].key));
  }
  filter = std::move(f);
  places.reset();  // the sorted search serves
  return true;
}
struct Source {
  Source() { set_list_places_source(made); }
  ~Source() { set_list_places_source(nullptr); }
};
}  // namespace filter_without_letters

TEST_F(BgSuggestTest, SuggestionsAreTheSameWithoutTheHolesLetters) {
  std::mt19937 rng(31);
  const auto letter = [&] { return char(0xE0 + rng() % 32); };
  testkit::ListRows big = spelltest::main_list();
  std::vector<std::string> listed;
  for (int i = 0; i < 40000; ++i) {
    std::string key;
    for (size_t n = 3 + rng() % 7; key.size() < n;) key += letter();
    listed.push_back(key);
    big.emplace_back(u8(key), std::to_string(i % 997));
  }
  std::vector<std::string> words;
  for (int i = 0; i < 120; ++i) {
    std::string w = listed[rng() % listed.size()];
    const size_t at = i % 3 == 0 ? 0 : i % 3 == 1 ? w.size() - 1 : rng() % w.size();
    if (i % 4 == 0) w[at] = letter();
    else if (i % 4 == 1) w.insert(w.begin() + long(at + i % 2), letter());
    else if (i % 4 == 2) w.erase(w.begin() + long(at));
    else if (at + 1 < w.size()) std::swap(w[at], w[at + 1]);
    if (!w.empty()) words.push_back(u8(w));
  }
  for (const char* w : {"котак", "ябалка", "щастиее", "водода", "нва"}) words.push_back(w);
  d.list("b_bulgarian", spelltest::sorted(big));
  gl_fg_bulg_cut = 1;
  const auto run = [&] {
    testkit::fill_store_from(d);
    const auto filter = list_key_filter(b_glob[size_t(bg_list::b_bulgarian)].first,
                                        b_glob[size_t(bg_list::b_bulgarian)].count);
    EXPECT_NE(filter, nullptr);
    std::vector<Got> got;
    for (const std::string& w : words) got.push_back(suggest(11, w));
    return std::pair(filter && filter->has_hole_letters(), got);
  };
  const auto [with_letters, kept] = run();
  ASSERT_TRUE(with_letters);
  std::vector<Got> plain;
  {
    const filter_without_letters::Source source;
    bool letters = true;
    std::tie(letters, plain) = run();
    ASSERT_FALSE(letters);
  }
  int found = 0;
  for (size_t i = 0; i < words.size(); ++i) {
    SCOPED_TRACE(words[i]);
    EXPECT_EQ(kept[i].sh, plain[i].sh);
    EXPECT_EQ(kept[i].lng, plain[i].lng);
    EXPECT_EQ(kept[i].ct, plain[i].ct);
    found += kept[i].ct > 0;
  }
  EXPECT_GT(found, 60) << "the misspellings reach list words";
}

// The known tests that ask the filter only about the runs across an edit
// answer as the plain test, and the word's runs never rule out a word
// they find, for every edit that makes a list word or a form out of a
// word one edit away: drops and insertions at each place (the first, the
// last), swaps and rotations.
TEST_F(BgSuggestTest, KnownTestsNearAnEditAnswerAsThePlainTest) {
  testkit::ListRows big = main_list_with_filler();
  big.emplace_back("ёжко", "5");  // high-bit letters outside а..я
  big.emplace_back(std::string(60, 'a') + "яя", "6");  // the longest word once a byte goes in
  d.list("b_bulgarian", spelltest::sorted(big));
  testkit::fill_store_from(d);
  gl_fg_bulg_cut = 1;
  ASSERT_NE(list_key_filter(b_glob[size_t(bg_list::b_bulgarian)].first,
                            b_glob[size_t(bg_list::b_bulgarian)].count),
            nullptr);
  std::vector<std::string> targets;
  for (const auto& [key, value] : spelltest::main_list()) targets.push_back(cp(key));
  for (const char* w : {"ёжко", "ЁЖКО", "Вода", "ГОРЕ-ДОЛУ", "котки"}) targets.push_back(cp(w));
  // Forms of the lemmas the list lacks.
  for (const char* w : {"градове", "жени", "Села", "чете", "нови", "плетеното"}) targets.push_back(cp(w));
  targets.push_back("\xE0");
  targets.push_back(std::string(60, 'a') + "\xFF\xFF");
  auto same = [](const bgs::Known& got, const bgs::Known& want) {
    return got.found == want.found && got.entry == want.entry;
  };
  // The target t made of the word by putting the m bytes of r in place of
  // its bytes [from, to): judged by the filters before it is made, then
  // asked; `let_in` whether the filters let it in.
  auto edited = [](const bgs::Context& c, const std::string& t, size_t from, size_t to, const char* r, size_t m,
                   bool& let_in) {
    bgs::Context::Fetched f = c.edit_fits(from, to, r, m);
    let_in = f.plain || f.fits;
    if (!let_in) return bgs::Known{};
    c.fetch_fitted(t.c_str(), f);
    return c.known_fetched(t.c_str(), f);
  };
  bool let_in = false;
  // The answer without any filter: the list's entry, else a form alone.
  auto plain = [](const std::string& t) -> bgs::Known {
    if (const WordPair* e = find_in_b(bg_list::b_bulgarian, t.c_str())) return {true, e};
    if (find_word_form(t.c_str())) return {true, &gl_form_only_rank};
    return {};
  };
  int found = 0, forms_alone = 0;
  for (const std::string& t : targets) {
    SCOPED_TRACE(u8(t));
    const size_t n = t.size();
    {
      const bgs::Context c(bg_list::b_bulgarian, "x", 1);
      ASSERT_TRUE(same(c.known(t.c_str()), plain(t)));
      forms_alone += plain(t).entry == &gl_form_only_rank;
    }
    // A word with one byte more: dropping it gives the target.
    for (size_t at = 0; at <= n && n + 1 <= size_t(kBgSuggestMaxWord); ++at)
      for (char extra : {'\xE0', '\xC0', '-', t.empty() ? 'x' : t[std::min(at, n - 1)]}) {
        const std::string word = t.substr(0, at) + extra + t.substr(at);
        const bgs::Context c(bg_list::b_bulgarian, word.c_str(), word.size());
        const bgs::Known want = c.known(t.c_str());
        ASSERT_TRUE(same(edited(c, t, at, at + 1, nullptr, 0, let_in), want)) << "drop " << at;
        ASSERT_TRUE(!want.found || let_in) << "drop " << at;
        found += want.found;
      }
    // A word with one byte less: putting it back gives the target.
    for (size_t at = 0; at < n && n >= 3; ++at) {
      const std::string word = t.substr(0, at) + t.substr(at + 1);
      const bgs::Context c(bg_list::b_bulgarian, word.c_str(), word.size());
      const bgs::Known want = c.known(t.c_str());
      ASSERT_TRUE(same(edited(c, t, at, at, &t[at], 1, let_in), want)) << "insert " << at;
      ASSERT_TRUE(!want.found || let_in) << "insert " << at;
      found += want.found;
    }
    // A word with bytes [from, to) changed: rotated, swapped or recased.
    for (size_t from = 0; from < n; ++from)
      for (size_t to = from + 1; to <= std::min(n, from + 5); ++to) {
        std::string word = t;
        std::rotate(word.begin() + long(from), word.begin() + long(from) + 1, word.begin() + long(to));
        word[from] = cp1251::to_upper(word[from]);
        const bgs::Context c(bg_list::b_bulgarian, word.c_str(), word.size());
        const bgs::Known want = c.known(t.c_str());
        ASSERT_TRUE(same(edited(c, t, from, to, t.data() + from, to - from, let_in), want))
            << from << "-" << to;
        ASSERT_TRUE(!want.found || let_in) << from << "-" << to;
        found += want.found;
      }
  }
  EXPECT_GT(found, 100) << "the edits reach list words";
  EXPECT_GT(forms_alone, 0) << "and forms the list lacks";
}

// A batch's hashes, made from the sums of the word's parts, are those of
// each text: the word changed at every place or with a letter put in
// there, in capitals too, up to the longest word.
TEST_F(BgSuggestTest, BatchHashesAreEachTextsHash) {
  d.list("b_bulgarian", spelltest::sorted(main_list_with_filler()));
  testkit::fill_store_from(d);
  gl_fg_bulg_cut = 1;
  const std::string letters = cp("аБяЯ") + "-x";
  const uint8_t fits[] = {3, 3, 3, 3, 3, 3};
  for (const std::string& word : {cp("котка"), cp("ГОРЕ-долу"), cp("Я"), std::string(63, '\xE6')}) {
    SCOPED_TRACE(u8(word));
    const bgs::Context c(bg_list::b_bulgarian, word.c_str(), word.size());
    for (size_t at = 0; at <= word.size(); ++at)
      for (const bool put_in : {false, true}) {
        if (!put_in && at == word.size()) continue;
        std::string text = put_in ? word.substr(0, at) + ' ' + word.substr(at) : word;
        uint64_t got[6];
        c.prefetch_letters(text.c_str(), text.size(), at, letters.data(), fits, letters.size(), got);
        for (size_t i = 0; i < letters.size(); ++i) {
          text[at] = letters[i];
          ASSERT_EQ(got[i], KeyFilter::hash(text.c_str())) << at << (put_in ? " put in " : " changed ") << i;
        }
      }
  }
}

// The halves of a split asked by the runs the word already has answer as
// the plain test, at every split point of words joined from list words,
// forms only the word forms hold, capitals, letters outside а..я, one-byte
// halves and the longest word.
TEST_F(BgSuggestTest, SplitHalvesAnswerAsThePlainTest) {
  testkit::ListRows big = main_list_with_filler();
  big.emplace_back("ёжко", "5");
  big.emplace_back("я", "7");
  d.list("b_bulgarian", spelltest::sorted(big));
  testkit::fill_store_from(d);
  gl_fg_bulg_cut = 1;
  std::vector<std::string> parts;
  for (const auto& [key, value] : spelltest::main_list()) parts.push_back(cp(key));
  for (const char* w : {"ёжко", "ЁЖКО", "Вода", "котки", "четим", "я", "Е", "zzabab"}) parts.push_back(cp(w));
  auto same = [](const bgs::Known& got, const bgs::Known& want) {
    return got.found == want.found && got.entry == want.entry;
  };
  int found = 0;
  const auto check = [&](const std::string& word) {
    SCOPED_TRACE(u8(word));
    const bgs::Context c(bg_list::b_bulgarian, word.c_str(), word.size());
    std::vector<uint64_t> prefix_hash(word.size());
    KeyFilter::hash_prefixes(word.c_str(), word.size(), prefix_hash.data());
    for (size_t p = 1; p < word.size(); ++p) {
      const std::string left = word.substr(0, p), right = word.substr(p);
      ASSERT_EQ(prefix_hash[p - 1], KeyFilter::hash(left.c_str())) << p;
      const bgs::Known want_left = c.known_list(left.c_str()), want_right = c.known_list(right.c_str());
      ASSERT_TRUE(same(c.known_half(left.c_str(), c.half_fits(0, p), prefix_hash[p - 1]), want_left)) << p;
      ASSERT_TRUE(same(c.known_half(right.c_str(), c.half_fits(p, right.size()), KeyFilter::hash(right.c_str())),
                       want_right))
          << p;
      found += want_left.found + want_right.found;
    }
  };
  for (size_t i = 0; i < parts.size(); ++i)
    for (size_t j = 0; j < parts.size(); j += 3) check(parts[i] + parts[(i + j) % parts.size()]);
  check(std::string(30, '\xE0') + "\xFF" + std::string(32, '\xE0'));  // the longest word
  EXPECT_GT(found, 200) << "the halves reach list words and forms";
}

// A candidate and its written entry have no room of their own: a text far
// longer than any word goes into the store and the results whole.
TEST_F(BgSuggestTest, ALongCandidateIsWrittenWhole) {
  const std::string word(3000, '\xE6');  // ж
  bgs::Context c(bg_list::text, "\xE6", 1);
  ASSERT_TRUE(c.addf(7, "%s (EXTRA)", word.c_str()));
  EXPECT_EQ(std::string(c.text_of(*c.begin())), word + " (EXTRA)");
  clear_suggestion_results();
  bgs::write_results(c);
  EXPECT_EQ(gl_suggest_ct, 1);
  EXPECT_EQ(std::string(spelling_sh), word);
  EXPECT_EQ(std::string(spelling_long), "1. " + word + " (EXTRA) (rank 7)");
  EXPECT_TRUE(platform::default_message_box_host().calls.empty()) << "no box for a well-formed text";
}

// A candidate formatted straight into the pool is taken or refused exactly
// as the same text handed to add(): at the pool's last byte and at the
// candidates' count, and every later one once either is full.
TEST_F(BgSuggestTest, FormattedCandidatesMeetTheStoresLimitsAsAddedTexts) {
  const size_t filler = size_t(kBgCandidatePool) - 40;  // leaves 40 bytes: 39 and the terminator
  for (size_t len : {37u, 38u, 39u, 40u, 41u}) {
    SCOPED_TRACE(len);
    const std::string word(len - 2, '\xE6');  // the text is "<word> ("
    bgs::Context formatted(bg_list::text, "\xE6", 1), added(bg_list::text, "\xE6", 1);
    ASSERT_TRUE(formatted.add(std::string(filler - 3, 'x') + " (", 1));
    ASSERT_TRUE(added.add(std::string(filler - 3, 'x') + " (", 1));
    const bool took = formatted.addf(2, "%s (", word.c_str());
    EXPECT_EQ(took, added.add(word + " (", 2));
    EXPECT_EQ(took, len <= 39);
    EXPECT_EQ(formatted.full(), !took);
    EXPECT_EQ(formatted.count(), added.count());
    if (took) {
      EXPECT_EQ(std::string(formatted.text_of(formatted.begin()[1])), word + " (");
    }
    // A general format meets the same limits.
    EXPECT_EQ(formatted.addf(3, "%.1s (", "y"), added.add("y (", 3));
    EXPECT_EQ(formatted.full(), added.full());
    EXPECT_EQ(formatted.count(), added.count());
  }

  bgs::Context c(bg_list::text, "\xE6", 1);
  for (int i = 0; i < kBgCandidateMax; ++i) ASSERT_TRUE(c.addf(i, "%c (%i)", '\xE0', i)) << i;
  EXPECT_FALSE(c.full());
  EXPECT_FALSE(c.addf(0, "%s", "a"));
  EXPECT_TRUE(c.full());
  EXPECT_FALSE(c.add("a", 0)) << "a full store takes nothing more";
  EXPECT_EQ(c.count(), kBgCandidateMax);
}

// An entry's value as atoi reads it, held inside the int range; the
// default when there is none.
TEST_F(BgSuggestTest, EntryValuesReadAsNumbers) {
  const struct {
    const char* value;
    int expected;
  } cases[] = {
      {"5000", 5000},        {"123456789", 123456789}, {"1234567890", 1234567890},
      {"2147483647", 2147483647}, {"2147483648", 2147483647}, {"99999999999", 2147483647},
      {"-2147483649", -2147483647 - 1}, {"-3", -3}, {"+7", 7}, {" \t12", 12},
      {"12abc", 12}, {"123456789x", 123456789}, {"abc", 0}, {"", 0}, {"0", 0},
  };
  bgs::Context c(bg_list::b_bulgarian, "\xE6", 1);
  for (const auto& t : cases) {
    const WordPair entry{"key", t.value};
    EXPECT_EQ(c.value_of(&entry), t.expected) << t.value;
  }
  const WordPair bare{"key", nullptr};
  EXPECT_EQ(c.value_of(&bare), 500000) << "list 11 without a value";
  EXPECT_EQ(bgs::Context(bg_list::text, "\xE6", 1).value_of(nullptr), 1);
}

// The written results of hand-made candidates: best score first on the text
// list, a word written once whatever its case, a split once per spelling,
// a text of the wrong form skipped with a box, a text in brackets written
// as a false positive, and the place counting every candidate.
TEST_F(BgSuggestTest, ResultsDropRepeatsAndMarkMalformedTexts) {
  bgs::Context c(bg_list::text, "\xE6", 1);
  const struct {
    std::string text;
    int score;
  } cands[] = {
      {cp("вода (a 1)"), 9},
      {cp("ВОДА (b 2)"), 8},      // the same word in capitals
      {cp("во да (split at 1, 2 & 3)"), 7},
      {cp("Во да (split at 1, 2 & 3)"), 6},  // another spelling of the split
      {cp("во да (split again)"), 5},        // the same split
      {cp("нищо"), 4},                        // no annotation
      {cp("(x) y"), 3},
      {cp("мама (c 3)"), 2},
  };
  // Given worst first: the order is the scores'.
  for (size_t i = std::size(cands); i-- > 0;) ASSERT_TRUE(c.add(cands[i].text, cands[i].score));
  platform::default_message_box_host().clear();
  clear_suggestion_results();
  bgs::write_results(c);
  EXPECT_EQ(u8(spelling_sh), "вода | во да | Во да | (FALSE POS) | мама");
  EXPECT_EQ(u8(spelling_long),
            "1. вода (a 1) (rank 9) 3. во да (split at 1, 2 & 3) (rank 7) "
            "4. Во да (split at 1, 2 & 3) (rank 6) 8. мама (c 3) (rank 2)");
  EXPECT_EQ(gl_suggest_ct, 5);
  const auto& boxes = platform::default_message_box_host().calls;
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, u"DDD 2");
  EXPECT_NE(boxes[1].text.find(u"(x) y"), std::u16string::npos);
  platform::default_message_box_host().clear();
}

// The candidates' formatter writes what vsnprintf writes, whatever the
// length, and hands formats it does not know to the general one.
std::string plain(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string plain(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string out = "stale";
  bgs::vformat_plain(out, fmt, ap);
  va_end(ap);
  return out;
}
std::string reference(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string reference(const char* fmt, ...) {
  std::vector<char> out(8192);
  va_list ap;
  va_start(ap, fmt);
  const int n = std::vsnprintf(out.data(), out.size(), fmt, ap);
  va_end(ap);
  return std::string(out.data(), size_t(std::max(n, 0)));
}

TEST(CandidateFormat, SameBytesAsPrintf) {
  const std::string word = cp("котка"), long_word(3000, '\xE6');
  EXPECT_EQ(plain("%s (add %c %i)", word.c_str(), '\xFF', 12), reference("%s (add %c %i)", word.c_str(), '\xFF', 12));
  EXPECT_EQ(plain("%i. %s (rank %i)", -2147483647 - 1, "", 2147483647),
            reference("%i. %s (rank %i)", -2147483647 - 1, "", 2147483647));
  EXPECT_EQ(plain("100%% %s%%", "x"), reference("100%% %s%%", "x"));
  EXPECT_EQ(plain("plain"), reference("plain"));
  EXPECT_EQ(plain("%s", ""), "");
  EXPECT_EQ(plain("%s (EXTRA)", long_word.c_str()), long_word + " (EXTRA)");
  // The general formatter, short and longer than its first room.
  EXPECT_EQ(plain("%.*s|%5i|", 2, "abc", 7), reference("%.*s|%5i|", 2, "abc", 7));
  EXPECT_EQ(plain("%5i|%s", 7, long_word.c_str()), reference("%5i|%s", 7, long_word.c_str()));
}

TEST(BgDeepMatch, Table) {
  struct Case {
    const char* word;
    const char* key;
    int match;
  };
  const Case cases[] = {
      {"електричество", "електричество", 1},
      {"елекртичесвто", "електричество", 1},  // two swaps of neighbours
      {"ялектричиство", "електричество", 1},  // two changes, 9..14: k >= s - 2
      {"ялектрачиство", "електричество", 0},  // three changes
      {"самолет", "самоллет", 1},             // one longer, s = 7
      {"самолет", "самолети", 0},             // only two of the four ends agree
      {"самолет", "самолетите", 0},           // three longer
      {"самолет", "самолетът", 0},            // two longer needs s > 8
      {"самолет", "сомалет", 0},              // s = 7 needs k >= 6
      {"кафене", "кафана", 0},                // ends differ
      {"кафене", "кафена", 1},                // 6 bytes: k = 5 with the same first letter
      {"кафене", "кафеме", 1},
      {"кафене", "хафене", 0},                // k = 5, first letters differ
      {"кафе", "кафене", 0},                  // key under 6 or word too short
      {"самолети", "самолетя", 1},            // s = 8: one letter missed
      {"самолети", "самалетя", 0},            // s = 8: two missed
      {"елеютроюагнютизъм", "електромагнетизъм", 1},  // s = 17: three missed
      {"елеютроюагнютюзъм", "електромагнетизъм", 0},  // s = 17: four missed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.word) + " / " + c.key);
    EXPECT_EQ(bg_deep_match(cp(c.word), cp(c.key)), c.match);
  }
}

// The test against a plain reading of its rule, on random words and keys
// near each other: every length pair, case, letters in and out of the
// windows, and bytes outside the alphabet (NUL among them).
TEST(BgDeepMatch, AgreesWithThePlainRule) {
  auto plain = [](std::string_view word, std::string_view key) {
    std::string_view S = word, T = key;
    if (T.size() < S.size()) std::swap(S, T);
    const int s = int(S.size()), t = int(T.size()), d = t - s;
    if (key.size() < 6 || d > 2 || (s <= 8 && d > 1) || s < 2) return 0;
    auto same = [](char x, char y) { return bgs::lc(x) == bgs::lc(y); };
    if (same(S[0], T[0]) + same(S[1], T[1]) + same(S[s - 1], T[t - 1]) + same(S[s - 2], T[t - 2]) < 3) return 0;
    if (s == 6 && !same(S[0], T[0])) return 0;
    const int need = s == 6 ? 5 : s <= 8 ? s - 1 : s <= 14 ? s - 2 : s - 3;
    if (s < 6) return 0;
    int missed = 0;
    for (int i = 0; i < s; ++i) {
      const int lo = d == 0 ? i - 1 : i, hi = d == 2 ? i + 2 : i + 1;
      bool found = false;
      for (int j = std::max(lo, 0); j <= std::min(hi, t - 1); ++j) found = found || same(S[size_t(i)], T[size_t(j)]);
      missed += !found;
    }
    return missed <= s - need ? 1 : 0;
  };
  std::mt19937 rng(3);
  const std::string letters = cp("абвгдежзийклмнопрстуфхцчшщъьюяАБВЕКОТ") + std::string("ab\0\xFF", 4);
  int matched = 0;
  for (int round = 0; round < 200000; ++round) {
    std::string word;
    const size_t n = 2 + rng() % 18;
    for (size_t i = 0; i < n; ++i) word += letters[rng() % letters.size()];
    std::string key = word;
    for (int edits = int(rng() % 4); edits > 0; --edits) {
      const size_t at = rng() % (key.size() + 1);
      const char letter = letters[rng() % letters.size()];
      switch (rng() % 4) {
        case 0: key.insert(at, 1, letter); break;
        case 1: if (at < key.size()) key.erase(at, 1); break;
        case 2: if (at < key.size()) key[at] = letter; break;
        default: if (at + 1 < key.size()) std::swap(key[at], key[at + 1]);
      }
    }
    const int want = plain(word, key);
    matched += want;
    ASSERT_EQ(bg_deep_match(word, key), want) << u8(word) << " / " << u8(key);
  }
  EXPECT_GT(matched, 10000);
}

TEST(FixedSplitting, SortedTableFoundWithoutCase) {
  init_fixed_splitting();
  EXPECT_EQ(gl_fixed_splitting_ct, 285);
  for (int i = 1; i < gl_fixed_splitting_ct; ++i)
    EXPECT_LE(cp1251::icmp(gl_fixed_splitting[i - 1], gl_fixed_splitting[i]), 0);
  EXPECT_EQ(in_fixed_splitting(cp("ЯТА").c_str()), 1);
  EXPECT_EQ(in_fixed_splitting(cp("инката").c_str()), 1);
  EXPECT_EQ(in_fixed_splitting(cp("каза").c_str()), 0);
}

// A memo scope held by a static made before the memo's first use ends
// after the memo's own statics at exit: the program still ends cleanly
// (a fresh process, so the memo is first used inside the test).
TEST(SuggestionMemoAtExit, AScopeHeldByAStaticEndsCleanly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        static std::unique_ptr<SuggestionMemo> held;
        held = std::make_unique<SuggestionMemo>();
        clear_suggestion_results();
        put_suggestion("котка", "котка");
        for (int i = 0; i < 100; ++i) remember_suggestions("word" + std::to_string(i));
        std::exit(suggestion_memo_entries() == 100 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace wb
