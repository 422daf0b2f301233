/*
 * Checks the English suffix analysis from two sides: the rule table itself and the lookup that
 * applies it. The table tests walk english_suffix_groups() without any word list, first for its
 * general shape and then group by group against rows kept in an include file. The fixture tests
 * put words into wl_english through set_m and then call issuffix, whose answer depends on that
 * list as much as on the rules. A last test covers the check for common two-letter words, which
 * takes no list.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "spelling/english_suffix.h"
#include "tests/spelling/english_fixture.h"

namespace wb {
namespace {

using testing_english::EnglishListsTest;
namespace mrow = testing_english::mrow;

// Suffix of a table token ("ity^bl" -> "ity").
std::string_view bare(std::string_view token) { return token.substr(0, token.find('^')); }

TEST(EnglishSuffixTable, TwoHundredSuffixesOfTheirGroupLength) {
  int total = 0;
  std::set<std::string> seen;
  // Lives across the groups, like the set above: lengths may not fall from one group to the next,
  // and a suffix may stand in only one group of the whole table. Groups of equal length are
  // allowed, since they can differ in repairs or condition.
  int last_length = 0;
  for (const SuffixGroup& g : english_suffix_groups()) {
    EXPECT_GE(g.length, last_length) << g.suffixes;  // ascending lengths
    last_length = g.length;
    EXPECT_FALSE(g.repairs.empty()) << g.suffixes;
    std::string_view list = g.suffixes;
    size_t pos = 0;
    while (pos < list.size()) {
      // The last suffix has no space after it, so find gives npos and the minimum turns that into
      // the list's size. For "s es" the ends are 1 and 4; pos then becomes 5, past the size of 4,
      // and the loop stops.
      size_t end = std::min(list.find(' ', pos), list.size());
      std::string_view s = bare(list.substr(pos, end - pos));
      pos = end + 1;
      EXPECT_EQ(s.size(), g.length) << s;
      EXPECT_TRUE(seen.insert(std::string(s)).second) << "duplicate " << s;
      ++total;
    }
  }
  EXPECT_EQ(total, 200);
  EXPECT_EQ(last_length, 10);
}

// The rule table group by group against the table as listed
// (english_suffix_rows.inc): lengths, suffixes in order, the "bl"
// exceptions, the extra conditions and every repair with its guard.
TEST(EnglishSuffixTable, EveryGroupAsListed) {
  // One row of the include file, all text but the length, so its columns must keep this field
  // order. The group name only labels the trace of a failure.
  struct Listed {
    int length;
    const char* group;
    const char* suffixes;
    const char* not_after_bl;
    const char* condition;
    const char* repairs;
  };
  static constexpr Listed kListed[] = {
#include "tests/spelling/english_suffix_rows.inc"
  };
  using R = StemRepair;
  using G = RepairGuard;
  // The repairs by their names in the table, with their conditions on b.
  const std::map<std::string, std::vector<RepairStep>> kRepairs = {
      {"strip", {{R::strip, G::none}}},
      {"+e", {{R::plus_e, G::not_aeoy}}},
      {"+y", {{R::plus_y, G::not_aeoy}}},
      {"i>y", {{R::plus_y, G::not_aeoi}}},
      {"keep2", {{R::keep2, G::none}}},
      {"ion", {{R::plus_ion, G::none}}},
      {"ia", {{R::plus_ia, G::none}}},
      {"et", {{R::plus_et, G::none}}},
      {"e-for-b", {{R::e_for_b, G::none}}},
      {"ious family chain",
       {{R::strip, G::none},
        {R::plus_e, G::not_aeoy},
        {R::plus_y, G::not_aeoy},
        {R::plus_ion, G::not_aeoy},
        {R::plus_ity, G::not_aeoy},
        {R::plus_ian, G::not_aeoy},
        {R::plus_ial, G::not_aeoy}}},
  };
  // Names are looked up with at(), which throws for an unknown one, so a misspelt row fails the
  // test instead of being skipped.
  const std::map<std::string, SuffixCondition> kConditions = {
      {"none", SuffixCondition::none},
      {"plural_s", SuffixCondition::plural_s},
      {"after_sibilant", SuffixCondition::after_sibilant}};
  // Splits on a separator of any length. "strip, +e" with ", " gives "strip", drops 5 + 2
  // characters and leaves "+e". An empty text gives an empty vector, which is how a row without
  // exceptions matches a group without marks.
  auto words = [](std::string_view list, std::string_view sep) {
    std::vector<std::string> out;
    while (!list.empty()) {
      size_t end = std::min(list.find(sep), list.size());
      out.emplace_back(list.substr(0, end));
      list.remove_prefix(std::min(list.size(), end + sep.size()));
    }
    return out;
  };

  std::span<const SuffixGroup> groups = english_suffix_groups();
  // Must stop the test on a mismatch: the loop indexes kListed by the group's number and would
  // read past its end if the table had more groups.
  ASSERT_EQ(groups.size(), std::size(kListed));
  for (size_t i = 0; i < groups.size(); ++i) {
    const Listed& want = kListed[i];
    const SuffixGroup& have = groups[i];
    SCOPED_TRACE(std::to_string(want.length) + "/" + want.group);
    EXPECT_EQ(have.length, want.length);
    EXPECT_EQ(have.condition, kConditions.at(want.condition));

    std::vector<std::string> suffixes, not_after_bl;
    for (const std::string& token : words(have.suffixes, " ")) {
      suffixes.emplace_back(bare(token));
      if (token.find('^') != std::string::npos) {
        EXPECT_EQ(token.substr(token.find('^') + 1), "bl") << token;
        not_after_bl.emplace_back(bare(token));
      }
    }
    EXPECT_EQ(suffixes, words(want.suffixes, " "));
    EXPECT_EQ(not_after_bl, words(want.not_after_bl, " "));

    // Steps become pairs so that whole vectors compare with ==, order included. A row's names are
    // expanded into one flat list: "strip, +e" expects an unguarded strip, then plus_e guarded by
    // not_aeoy, while the family chain alone adds seven steps.
    std::vector<std::pair<R, G>> have_steps, want_steps;
    for (const RepairStep& s : have.repairs) have_steps.emplace_back(s.repair, s.guard);
    for (const std::string& name : words(want.repairs, ", "))
      for (const RepairStep& s : kRepairs.at(name)) want_steps.emplace_back(s.repair, s.guard);
    EXPECT_EQ(have_steps, want_steps);
  }
}

// Starts each test with a common list; a test that needs other words calls set_m again. "politic"
// has no value, yet "politically" must still reduce to it.
class EnglishSuffixTest : public EnglishListsTest {
 protected:
  void SetUp() override {
    EnglishListsTest::SetUp();
    set_m(mrow::wl_english,
          {{"book", "310"}, {"box", "900"}, {"glass", "950"}, {"church", "800"}, {"study", "400"},
           {"dance", "1200"}, {"deliver", "1500"}, {"compose", "5000"}, {"religion", "2000"},
           {"hopeless", "7000"}, {"hope", "600"}, {"quick", "700"}, {"wash", "2500"},
           {"carry", "1100"}, {"walk", "650"}, {"make", "90"}, {"obscure", "3000"},
           {"durable", "8000"}, {"cigaret", "9000"}, {"realize", "4000"}, {"basket", "4100"}, {"comic", "4200"},
           {"politic", std::nullopt}, {"nation", "900"}, {"naturalize", "6000"}});
  }
};

TEST_F(EnglishSuffixTest, ReducesRegularDerivatives) {
  // In the suffix column, letters before the arrow are those put back on the stem: "studies" less
  // "ies" is "stud", plus y is "study". For "e->tion" the e replaces a letter: "composition" less
  // "tion" is "composi", which becomes "compose".
  struct Case {
    const char* word;
    int result;
    const char* stem;
    const char* suffix;
  } cases[] = {
      {"cats", 0, "", ""},  // four letters: never analysed
      {"books", 1, "book", "s"},
      {"BOOKS", 1, "BOOK", "S"},
      {"boxes", 0, "", ""},  // five letters: too short for -es
      {"glasses", 1, "glass", "es"},  // s leaves "glasse"; es after s
      {"churches", 1, "church", "es"},  // es after ch
      {"washes", 1, "wash", "es"},
      {"studies", 1, "study", "y->ies"},
      {"carried", 1, "carry", "y->ied"},
      {"making", 0, "", ""},  // six letters: too short for -ing
      {"dancing", 1, "dance", "e->ing"},
      {"delivery", 1, "deliver", "er->ery"},
      {"composition", 1, "compose", "e->tion"},
      {"religious", 1, "religion", "ion->ious"},
      {"hopelessness", 1, "hopeless", "ness"},  // the shorter suffix first
      {"quickly", 1, "quick", "ly"},
      {"obscurity", 1, "obscure", "e->ity"},
      {"durability", 0, "", ""},  // no -ity after bl
      {"walked", 0, "", ""},      // there is no plain -ed rule
      {"realization", 1, "realize", "e->tion"},  // e for the letter before
      {"basketette", 1, "basket", "ette"},
      {"cigarette", 1, "cigaret", "et->ette"},
      {"comical", 1, "comic", "al"},
      {"politically", 1, "politic", "ally"},
      {"nationalism", 0, "", ""},
      {"naturalisation", 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    // Filled beforehand so that the rows with result 0 prove that a failed call empties both
    // texts.
    char stem[kSuffixTextSize] = "junk", suffix[kSuffixTextSize] = "junk";
    const WordPair* entry = nullptr;
    EXPECT_EQ(issuffix(c.word, stem, suffix, &entry), c.result);
    EXPECT_STREQ(stem, c.stem);
    EXPECT_STREQ(suffix, c.suffix);
    if (c.result) {
      ASSERT_NE(entry, nullptr);
      // Compared without regard to case because the stem keeps the case of the word asked: "BOOKS"
      // gives "BOOK" while the list's key is "book".
      EXPECT_EQ(cp1251::icmp(entry->key, c.stem), 0);
    }
  }
}

TEST_F(EnglishSuffixTest, RepairsNeedTheirLetterBeforeTheSuffix) {
  // +e and +y are not tried after a vowel, i>y not after a, e, o, i.
  set_m(mrow::wl_english, words({"freee", "freey", "playe", "playy"}));
  char stem[kSuffixTextSize], suffix[kSuffixTextSize];
  // "freeing" less "ing" is "free"; adding e would reach the listed "freee", but the guard refuses
  // it after an e. "playify" is stopped by the y of "play", and "freeies" may not become "freey".
  EXPECT_EQ(issuffix("freeing", stem, suffix, nullptr), 0);
  EXPECT_EQ(issuffix("playify", stem, suffix, nullptr), 0);
  EXPECT_EQ(issuffix("freeies", stem, suffix, nullptr), 0);
  set_m(mrow::wl_english, words({"free", "play"}));
  // With "free" itself listed the same word reduces, as plain stripping has no guard; so the 0
  // above came from the guard and not from the word's length.
  EXPECT_EQ(issuffix("freeing", stem, suffix, nullptr), 1);
  EXPECT_STREQ(stem, "free");
}

TEST_F(EnglishSuffixTest, LongerSuffixesAndTheirChains) {
  // "hope" is listed without "hopeless", so "hopelessnesses" has to lose "lessnesses" in one
  // piece. "gloriously" less "iously" leaves "glor", which needs its y back.
  set_m(mrow::wl_english, words({"real", "ideal", "curious", "cure", "glory", "hope"}));
  struct Case {
    const char* word;
    const char* stem;
    const char* suffix;
  } cases[] = {
      {"realizations", "real", "izations"},
      {"idealisations", "ideal", "isations"},
      {"curiousnesses", "curious", "nesses"},
      {"gloriously", "glory", "y->iously"},
      {"hopelessnesses", "hope", "lessnesses"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    char stem[kSuffixTextSize], suffix[kSuffixTextSize];
    EXPECT_EQ(issuffix(c.word, stem, suffix, nullptr), 1);
    EXPECT_STREQ(stem, c.stem);
    EXPECT_STREQ(suffix, c.suffix);
  }
}

// Whatever follows the second character is ignored, so "isle" counts through "is", and capitals
// match too. Texts shorter than two characters and a null pointer give 0.
TEST(EnglishCommonTwo, FirstTwoCharactersOnly) {
  struct Case {
    const char* text;
    int result;
  } cases[] = {{"Of", 1}, {"ox", 0}, {"isle", 1}, {"KG", 1}, {"up", 1},
               {"a", 0},  {"", 0},   {"xy", 0},   {"me", 1}};
  for (const Case& c : cases) EXPECT_EQ(iscommontwo(c.text), c.result) << c.text;
  EXPECT_EQ(iscommontwo(nullptr), 0);
  // Ties the function to its table: a word added to kCommonTwo has to be recognised as well.
  for (const char* w : kCommonTwo) EXPECT_EQ(iscommontwo(w), 1) << w;
}

}  // namespace
}  // namespace wb
