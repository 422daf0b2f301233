#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/list_index.h"
#include "spelling/english_suggest.h"
#include "spelling/english_suggest_internal.h"
#include "tests/spelling/english_fixture.h"

namespace wb {
namespace {

using testing_english::EnglishListsTest;
using testing_english::Rows;
namespace mrow = testing_english::mrow;

class EnglishSuggestTest : public EnglishListsTest {
 protected:
  // Checks against wl_english.
  void check(const char* word) {
    spellcheck(word, 0, 0, m_glob[mrow::wl_english].first, m_glob[mrow::wl_english].count);
  }
  static std::string sh() { return spelling_sh; }
  static std::string lg() { return spelling_long; }
  static std::vector<std::string> short_items() {
    std::vector<std::string> items;
    std::string s = spelling_sh;
    size_t pos = 0;
    while (!s.empty()) {
      size_t bar = s.find(" | ", pos);
      items.push_back(s.substr(pos, bar == std::string::npos ? std::string::npos : bar - pos));
      if (bar == std::string::npos) break;
      pos = bar + 3;
    }
    return items;
  }
};

TEST_F(EnglishSuggestTest, CandidatesOfEachGenerator) {
  set_m(mrow::wl_english,
        {{"occasion", "900"}, {"acommodate", "9000"}, {"London", "77"}, {"cat", "50"},
         {"boxes", "950"}, {"and", "3"}, {"banana", "4000"}, {"hello", "300"}, {"the", "1"},
         {"make", "90"}, {"maker", "1900"}, {"walker", "2100"}, {"realise", "6500"},
         {"cat's", "5000"}, {"e-mail", "3100"}, {"thaw", "7000"}});
  struct Case {
    const char* word;
    const char* long_text;  // one entry of the long list, with its score
    bool false_pos;
  } cases[] = {
      {"ocassion", "occasion (double consonant swap ss at 4) (900)", false},
      {"accomodate", "acommodate (double consonant swap cc at 2) (9000)", false},
      {"ocasion", "occasion (add c 2) (900)", false},
      {"Lndon", "London (add o 2) (77)", false},
      {"Xlondon", "London (drop X 1) (77)", false},
      {"Ondon", "London (add l 1) (77)", false},
      {"Xondon", "London (ch l 1) (77)", false},
      {"Olndon", "London (swap O-l 1-2) (77)", false},
      {"Lodnon", "London (swap d-n 3-4) (77)", false},
      {"dan", "and (triple dan->and 1-3) (3)", false},
      {"bananana", "banana (syllable 2-3) (4000)", false},
      {"hellllo", "hello (repeated \"l\" 4-6) (300)", false},
      {"thw", "the (ch e 3) (1)", false},
      {"cats", "cat (FALSE POS) (drop last s 4) (50)", true},
      {"mak", "make (add e 4) (90)", false},
      {"make", "maker (FALSE POS) (add r 5) (1900)", true},
      {"boxed", "boxes (FALSE POS) (ch s 5) (950)", true},
      {"walked", "walker (FALSE POS) (ch r 6) (2100)", true},
      {"realize", "realise (FALSE POS) (ch s 6) (6500)", true},
      {"cats", "cat's (FALSE POS) (add apostrophe 4) (5000)", true},
      {"email", "e-mail (add - 2) (3100)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    check(c.word);
    EXPECT_NE(lg().find(c.long_text), std::string::npos) << lg();
    EXPECT_EQ(false_positive, c.false_pos ? 1 : 0);
    EXPECT_GT(gl_suggest_ct, 0);
  }
}

TEST_F(EnglishSuggestTest, OneCandidateResultForm) {
  set_m(mrow::wl_english, {{"London", "77"}});
  check("Lndon");
  EXPECT_EQ(sh(), "London");
  EXPECT_EQ(lg(), "1. London (add o 2) (77)");
  EXPECT_EQ(gl_suggest_ct, 1);
  EXPECT_EQ(false_positive, 0);
}

TEST_F(EnglishSuggestTest, ShortListKeepsFalsePositiveMarks) {
  set_m(mrow::wl_english, {{"cat", "50"}, {"happy", "100"}, {"in", "5"}, {"the", "1"},
                           {"what", "30"}, {"a", "2"}, {"study", "400"}, {"un", "40000"}});
  struct Case {
    const char* word;
    std::vector<std::string> short_items;
    const char* long_text;
    bool false_pos;
  } cases[] = {
      {"cats", {"cat (FALSE POS)"}, "1. cat (FALSE POS) (drop last s 4) (50)", true},
      {"unhappy",
       {"happy (FALSE POS, prefix un + happy)"},
       "1. happy (FALSE POS, prefix un + happy) (20100)",
       true},
      {"inthe", {"in the"}, "1. in the (split, 5 & 1) (5005)", false},
      {"whata", {"what", "what a"}, "1. what (drop last a 5) (30) 2. what a (split, 30 & 2) (5030)",
       false},
      {"studies",
       {"study (FALSE POS, study + suffix y->ies)"},
       "1. study (FALSE POS, study + suffix y->ies) (20400)",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    check(c.word);
    EXPECT_EQ(short_items(), c.short_items);
    EXPECT_EQ(lg(), c.long_text);
    EXPECT_EQ(false_positive, c.false_pos ? 1 : 0);
  }
}

TEST_F(EnglishSuggestTest, SplitsWithSuffixAnalysisAndPrefixStems) {
  set_m(mrow::wl_english, {{"in", "5"}, {"book", "310"}, {"happy", "100"}, {"the", "1"},
                           {"dance", "1200"}, {"walk", "650"}});
  struct Case {
    const char* word;
    const char* long_text;
  } cases[] = {
      // First part found, second reduced by its suffix: the rarer part, no bonus.
      {"inbooks", "in books (2-letter word in + book + suffix s, 5 & 310) (310)"},
      // First part reduced, second found: bonus.
      {"dancingthe", "dancing the (dance + suffix e->ing + 3-letter word the, 1200 & 1) (6200)"},
      // A prefix with a reduced remainder.
      {"unhappiness", "happy (FALSE POS, prefix un + happy + common suffix y->iness) (20100)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    check(c.word);
    EXPECT_NE(lg().find(c.long_text), std::string::npos) << lg();
  }
  // Parts that are neither a common two-letter word nor "a" are not split off.
  set_m(mrow::wl_english, {{"xy", "5"}, {"walk", "650"}, {"b", "9"}});
  check("xywalk");
  EXPECT_EQ(gl_suggest_ct, 0) << lg();
  check("walkb");
  EXPECT_EQ(lg().find("split"), std::string::npos) << lg();
}

// Fewer edits first, then the score divided by the weight of the slip
// (a letter left out, neighbours swapped, a neighbouring key: likelier
// than any other letter typed); the scores shown are the ranks; ties stay
// in the order found.
TEST_F(EnglishSuggestTest, SortedByEditsThenSlipWeightedScore) {
  set_m(mrow::wl_english, {{"thaw", "7000"}, {"the", "1"}, {"thy", "300"}});
  check("thw");
  EXPECT_EQ(sh(), "the | thaw | thy");  // thaw: a left out; thy: y for w, keys apart
  EXPECT_EQ(lg(), "1. the (ch e 3) (1) 2. thaw (add a 3) (7000) 3. thy (ch y 3) (300)");
  EXPECT_EQ(gl_suggest_ct, 3);

  set_m(mrow::wl_english, {{"hour", "200"}, {"house", "500"}});
  check("hous");
  EXPECT_EQ(sh(), "house | hour");  // by rank alone hour would lead

  set_m(mrow::wl_english, {{"bonus", "1000"}, {"bosun", "40000"}});
  check("bosnu");
  EXPECT_EQ(sh(), "bosun | bonus");  // bonus is two edits away

  set_m(mrow::wl_english, {{"cut", "5"}, {"cat", "5"}});
  check("cst");
  EXPECT_EQ(sh(), "cat | cut");  // a is s's neighbour
  check("cvt");
  EXPECT_EQ(sh(), "cat | cut");  // neither is v's: equal, a is tried before u
}

// A split goes after a single word of no more edits that is scored by a
// known rank, whatever their scores; an unranked word keeps the order.
TEST_F(EnglishSuggestTest, SplitsAfterRankedWords) {
  set_m(mrow::wl_english, {{"in", "5"}, {"the", "1"}, {"anthe", "9000"}});
  check("inthe");
  EXPECT_EQ(sh(), "anthe | in the");
  EXPECT_EQ(lg(), "1. anthe (ch a 1) (9000) 2. in the (split, 5 & 1) (5005)");
  set_m(mrow::wl_english, {{"in", "5"}, {"the", "1"}, {"anthe", std::nullopt}});
  check("inthe");
  EXPECT_EQ(sh(), "in the | anthe");
}

TEST_F(EnglishSuggestTest, LimitsClearTheResults) {
  set_m(mrow::wl_english, {{"cat", "50"}, {"a", "1"}});
  check("cats");
  ASSERT_EQ(gl_suggest_ct, 1);
  check("b");
  EXPECT_EQ(gl_suggest_ct, 0);
  EXPECT_EQ(sh(), "");
  EXPECT_EQ(lg(), "");
  EXPECT_EQ(false_positive, 0);
  check(std::string(64, 'a').c_str());
  EXPECT_EQ(gl_suggest_ct, 0);
  EXPECT_EQ(lg(), "");
  check("qqqq");  // nothing found
  EXPECT_EQ(gl_suggest_ct, 0);
  EXPECT_EQ(sh(), "");
  spellcheck("cats", 0, 0, nullptr, 0);  // no list
  EXPECT_EQ(gl_suggest_ct, 0);
}

TEST_F(EnglishSuggestTest, ScoresFromAnotherList) {
  set_m(mrow::wl_english, {{"colour", "300"}, {"grey", std::nullopt}});
  set_m(mrow::wl_english2, words({"colour", "grey", "gazebo", "zyzzyva"}));
  set_b(testing_english::kBCorpus, {{"gazebo", "n x 4321"}});
  auto check2 = [](const char* w) {
    spellcheck(w, 0, 0, m_glob[mrow::wl_english2].first, m_glob[mrow::wl_english2].count);
  };
  check2("colur");
  EXPECT_EQ(lg(), "1. colour (add o 4) (300)");
  check2("greyy");
  EXPECT_EQ(lg(), "1. grey (drop last y 5) (500000)");
  check2("gazebbo");
  EXPECT_EQ(lg(), "1. gazebo (drop b 6) (4321)");
  check2("zyzzyvva");
  EXPECT_EQ(lg(), "1. zyzzyva (drop v 7) (600000)");
  // wl_english itself: the value, 500,000 without one.
  check("greey");
  EXPECT_EQ(lg(), "1. grey (drop e 4) (500000)");
}

TEST_F(EnglishSuggestTest, AlwaysSuggestLeavesTheWordItselfOut) {
  deep_spell(1);
  set_m(mrow::wl_english, {{"remarkable", "77"}});
  check("remarkable");
  EXPECT_EQ(sh(), "remarkable");
  EXPECT_EQ(lg(), "1. remarkable (EXTRA) (77)");
  gl_ALLWAYS_SUGGEST = 1;
  check("remarkable");
  EXPECT_EQ(gl_suggest_ct, 1);  // counted all the same
  EXPECT_EQ(sh(), "");
  EXPECT_EQ(lg(), "1. remarkable (EXTRA) (77)");
}

TEST_F(EnglishSuggestTest, FuzzyPass) {
  struct Case {
    const char* word;
    const char* key;
    bool accepted;
  } cases[] = {
      {"abcdefghi", "abcxyfghi", true},    // 9 letters, two unmatched
      {"abcdefghi", "abcxyzghi", false},   // three unmatched
      {"abcdefghi", "zbcxefghy", false},   // only two of the four end letters
      {"abcdefghi", "xbcdyfghi", true},    // another first letter
      {"abcdefgh", "abxdfgh", true},       // 8 and 7 letters
      {"abcdefgh", "abdcefgx", true},      // 8 letters, one unmatched (held to the 7 rule)
      {"abcdefgh", "abxyefgh", false},     // 8 letters, two unmatched
      {"abcdefgh", "abcdefghxy", false},   // length difference 2 at 8 letters
      {"abcdefghi", "abcdefxyghi", true},  // length difference 2 at 9 letters
      {"abcdef", "abxyef", false},         // 6 letters: at least five matched
      {"abcdef", "abdcex", true},
      {"abcdef", "xbdcef", false},         // 6 letters: first letters must match
      {"abcde", "abcdxy", false},          // 5-letter word: no fuzzy pass
      {"abc-defgh", "abxydefgh", false},   // hyphen: no fuzzy pass
      {"abcdefghijklmnop", "abcdefgxyzklmnop", true},   // 16 letters, three unmatched
      {"abcdefghijklmnop", "abcdefwxyzklmnop", false},  // four unmatched
  };
  deep_spell(1);
  // Alone, and among filler keys (digits, never a candidate) enough for
  // the list's index and the pass's key table.
  Rows fillers;
  for (int i = 0; i < 40000; ++i) fillers.push_back({"0" + std::to_string(100000 + i), "1"});
  for (const Case& c : cases)
    for (bool large : {false, true}) {
      SCOPED_TRACE(std::string(c.word) + " ~ " + c.key + (large ? " (large list)" : ""));
      Rows rows = large ? fillers : Rows{};
      rows.push_back({c.key, "42"});
      set_m(mrow::wl_english, rows);
      check(c.word);
      EXPECT_EQ(gl_suggest_ct, c.accepted ? 1 : 0) << lg();
      if (c.accepted) {
        EXPECT_EQ(lg(), std::string("1. ") + c.key + " (EXTRA) (42)");
      }
    }
  // Off without DEEP_SPELL, and skipped once another generator found something.
  deep_spell(0);
  set_m(mrow::wl_english, {{"abcxyfghi", "42"}});
  check("abcdefghi");
  EXPECT_EQ(gl_suggest_ct, 0);
  deep_spell(1);
  set_m(mrow::wl_english, {{"abcxyfghi", "42"}, {"abcdefgh", "7"}});
  check("abcdefghi");
  EXPECT_EQ(lg(), "1. abcdefgh (drop last i 9) (7)");
}

// A list large enough for an index, a key filter and the fuzzy pass's key
// table gives the results of a small list holding the same words: the
// filler keys (digits) are never a candidate. A list changed after a check
// is read anew.
TEST_F(EnglishSuggestTest, ALargeListAnswersAsASmallOne) {
  const Rows words = {{"abcxyfghi", "42"}, {"abxdfgh", "7"},    {"abdcefgx", "9"},  {"abxyefgh", "3"},
                      {"abdcex", "11"},    {"xbdcef", "5"},     {"abcdefgh", "8"},  {"colour", "2"},
                      {"receive", "4"},    {"separate", "12"}, {"their", "1"},
                      {"abcdefgxyzklmnop", "13"}, {"unhappy", "14"}, {"happy", "15"}};
  Rows big = words;
  for (int i = 0; i < 40000; ++i) big.push_back({"0" + std::to_string(100000 + i), "1"});
  const char* checked[] = {"abcdefghi", "abcdefgh", "abcdef",   "colr",    "recieve",
                           "seperate",  "thier",    "Coluor",   "unhapy",  "abcdefghijklmnop",
                           "ABCDEFGHI", "abcdefghij", "qrstuvwxy"};
  const auto results = [&](const Rows& rows) {
    set_m(mrow::wl_english, rows);
    std::string out;
    for (const char* w : checked) {
      check(w);
      out += std::string(w) + ": " + std::to_string(gl_suggest_ct) + " " + std::to_string(false_positive) + " " +
             sh() + " / " + lg() + "\n";
    }
    return out;
  };
  for (int deep : {0, 1}) {
    SCOPED_TRACE(deep);
    deep_spell(deep);
    const std::string small = results(words);
    EXPECT_EQ(results(big), small);
    EXPECT_EQ(small.find("(EXTRA)") != std::string::npos, deep == 1);
  }
  // A key added to the large list: the next check finds it (its fuzzy
  // pass reads the new key).
  deep_spell(1);
  results(big);
  big.push_back({"qrsabvwxy", "3"});
  Rows more = words;
  more.push_back({"qrsabvwxy", "3"});
  const std::string after = results(big);
  EXPECT_EQ(after, results(more));
  EXPECT_NE(after.find("qrsabvwxy (EXTRA)"), std::string::npos);
}

TEST_F(EnglishSuggestTest, ResultsNeverOutgrowTheirBuffers) {
  // More than 1,024 fuzzy neighbours, whose entries overflow the long list.
  Rows rows;
  const std::string base = "abcdefghij";
  for (size_t at = 2; at <= 6; ++at)
    for (char x = 'k'; x <= 'z'; ++x)
      for (char y = 'k'; y <= 'z'; ++y) {
        std::string key = base;
        key[at] = x;
        key[at + 1] = y;
        rows.push_back({key, "123456"});
      }
  set_m(mrow::wl_english, rows);
  deep_spell(1);
  check("abcdefghij");
  EXPECT_GT(gl_suggest_ct, 100);
  EXPECT_LT(size_t(gl_suggest_ct), kEnglishMaxCandidates);
  EXPECT_LT(std::strlen(spelling_long), kSuggestionTextSize);
  EXPECT_LT(std::strlen(spelling_sh), kSuggestionTextSize);
  const std::string l = lg();
  ASSERT_GE(l.size(), 4u);
  EXPECT_EQ(l.substr(l.size() - 4), " ...");
  const std::string last = std::to_string(gl_suggest_ct) + ". ";
  const size_t at = l.rfind(last);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(l.substr(at + last.size()).size(), std::string("abcdefklij (EXTRA) (123456) ...").size());
  EXPECT_EQ(short_items().size(), size_t(gl_suggest_ct));

  // The same in a list large enough for the fuzzy pass's key table, the
  // neighbours among keys of every first and second letter and of lengths
  // near theirs that the pass must pass over: the same candidates, cut at
  // the same one.
  const std::string small = lg();
  Rows big = rows;
  for (char a = 'a'; a <= 'z'; ++a)
    for (char b = 'a'; b <= 'z'; ++b)
      for (int i = 0; i < 60; ++i)
        big.push_back({std::string{a, b} + std::string(size_t(4 + i % 9), 'q') + std::to_string(i), "5"});
  std::sort(big.begin(), big.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  ASSERT_GE(big.size(), size_t(kListIndexMinPairs));
  set_m(mrow::wl_english, big);
  check("abcdefghij");
  EXPECT_EQ(lg(), small);
}

TEST(EnglishFalsePositiveRules, Tables) {
  using namespace english_detail;
  struct Case {
    const char* word;
    bool expected;
  };
  for (const Case& c : std::vector<Case>{{"cats", true}, {"boxes", true}, {"kiss", false},
                                         {"churchs", false}, {"walked", true}, {"maniac", true},
                                         {"music", false}, {"as", true}})
    EXPECT_EQ(fp_drop_last(c.word), c.expected) << c.word;

  struct Put {
    const char* word;
    char letter;
    bool expected;
  };
  for (const Put& c : std::vector<Put>{{"cat", 's', true}, {"box", 's', false},
                                       {"church", 'S', false}, {"make", 'r', true},
                                       {"MAKE", 'R', true}, {"cat", 'r', false}})
    EXPECT_EQ(fp_add_last(c.word, c.letter), c.expected) << c.word << c.letter;
  for (const Put& c : std::vector<Put>{
           {"walked", 'r', true}, {"walker", 'd', true}, {"boxed", 's', true},
           {"boxes", 'd', true}, {"played", 's', false}, {"catches", 'd', true},
           {"realism", 't', true}, {"artist", 'm', true}, {"studies", 'd', true},
           {"capable", 'y', true}, {"licence", 'y', true}, {"bed", 'r', false},
           {"stone", 'd', false}})
    EXPECT_EQ(fp_change_last(c.word, c.letter), c.expected) << c.word << c.letter;

  struct Ise {
    const char* word;
    size_t p;
    char letter;
    bool expected;
  };
  for (const Ise& c : std::vector<Ise>{{"realize", 6, 's', true},
                                       {"realise", 6, 'z', true},
                                       {"realise", 6, 's', false},
                                       {"size", 3, 's', false},  // too short
                                       {"realized", 6, 's', true},
                                       {"realizing", 6, 's', true},
                                       {"realizable", 6, 'S', true},
                                       {"organization", 7, 's', true},
                                       {"organizations", 7, 's', true},
                                       {"organizations", 8, 's', false}})
    EXPECT_EQ(fp_ise_ize(c.word, c.p, c.letter), c.expected) << c.word << c.p;
}

TEST(EnglishCandidateOrder, ComparatorsNeverReportEquality) {
  SuggestionCandidate a{"a", 5}, b{"b", 5}, c{"c", 9};
  EXPECT_EQ(cmp_lar(&a, &b), -1);
  EXPECT_EQ(cmp_lar(&b, &a), -1);
  EXPECT_EQ(cmp_lar(&c, &a), 1);
  EXPECT_EQ(cmp_lar(&a, &c), -1);
  EXPECT_EQ(cmp_lar_corpus(&a, &c), 1);
  EXPECT_EQ(cmp_lar_corpus(&c, &a), -1);
  EXPECT_EQ(cmp_lar_corpus(&a, &b), -1);
}

}  // namespace
}  // namespace wb

namespace wb {
namespace {

// Results remembered for a run: the same as a fresh check in every output,
// keyed by everything they depend on, and forgotten at the outermost end.
class EnglishSuggestionMemoTest : public EnglishSuggestTest {
 protected:
  struct Results {
    std::string sh, lg;
    int count;
    uint8_t false_pos;
    bool operator==(const Results&) const = default;
  };
  static Results results() { return {spelling_sh, spelling_long, gl_suggest_ct, false_positive}; }
  Results fresh(const char* word) {
    check(word);
    return results();
  }
};

TEST_F(EnglishSuggestionMemoTest, RepeatedChecksGiveTheFreshResults) {
  set_m(mrow::wl_english, {{"cat", "50"}, {"cat's", "5000"}, {"occasion", "900"}, {"the", "1"}});
  const char* words[] = {"cats", "ocassion", "qzxw", "thw", "x"};
  std::vector<Results> expected;
  for (const char* w : words) expected.push_back(fresh(w));
  EXPECT_EQ(suggestion_memo_entries(), 0u);  // no memo: nothing kept
  {
    SuggestionMemo memo;
    const uint64_t hits = suggestion_memo_hits();
    for (int round = 0; round < 2; ++round)
      for (size_t i = 0; i < std::size(words); ++i) {
        SCOPED_TRACE(std::string(words[i]) + " round " + std::to_string(round));
        std::strcpy(spelling_sh, "stale");  // a hit overwrites every output
        std::strcpy(spelling_long, "stale");
        gl_suggest_ct = 99;
        false_positive = 1;
        check(words[i]);
        EXPECT_EQ(results(), expected[i]);
      }
    // "x" is too short to be checked at all, so never kept.
    EXPECT_EQ(suggestion_memo_entries(), std::size(words) - 1);
    EXPECT_EQ(suggestion_memo_hits() - hits, std::size(words) - 1);
  }
  EXPECT_EQ(suggestion_memo_entries(), 0u);
}

TEST_F(EnglishSuggestionMemoTest, OptionsAndListsArePartOfTheKey) {
  SuggestionMemo memo;
  deep_spell(1);
  set_m(mrow::wl_english, {{"remarkable", "77"}});
  check("remarkable");
  EXPECT_EQ(sh(), "remarkable");
  gl_ALLWAYS_SUGGEST = 1;
  check("remarkable");
  EXPECT_EQ(sh(), "");
  gl_ALLWAYS_SUGGEST = 0;
  deep_spell(0);
  check("remarkable");
  EXPECT_EQ(gl_suggest_ct, 0);
  // Another list, and the same list grown by a word, are checked anew.
  set_m(mrow::wl_english2, {{"cat", "50"}});
  spellcheck("cats", 0, 0, m_glob[mrow::wl_english2].first, m_glob[mrow::wl_english2].count);
  EXPECT_EQ(sh(), "cat (FALSE POS)");
  spellcheck("cats", 0, 0, m_glob[mrow::wl_english2].first, m_glob[mrow::wl_english2].count - 1);
  EXPECT_EQ(sh(), "");
}

TEST_F(EnglishSuggestionMemoTest, NestedScopesShareTheOuterMemory) {
  set_m(mrow::wl_english, {{"cat", "50"}});
  SuggestionMemo outer;
  {
    SuggestionMemo inner;
    check("cats");
  }
  EXPECT_EQ(suggestion_memo_entries(), 1u);
}

}  // namespace
}  // namespace wb
