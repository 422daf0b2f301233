/*
 * Checks the lookups that gather a word's translations from many sets and join them into one
 * display line. The fixture describes a small data folder through a builder, and nothing can be
 * looked up until a test loads it into the global store. The tests then ask which sets count as
 * translations and compare finished lines for different flags. Keys are plain ASCII, while the
 * values are stored in Windows-1251 and converted to UTF-8 for comparison. The store is emptied
 * before and after each test because it outlives the fixture.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/list_reader.h"
#include "foundation/list_store_load.h"
#include "foundation/list_store_types.h"
#include "foundation/settings.h"
#include "text/cp1251.h"
#include "foundation/translation_lookup.h"
#include "platform/message_box.h"
#include "tests/kit/data_builder.h"
#include "tests/kit/store_fixture.h"

namespace wb {
namespace {

using testkit::DataBuilder;
using testkit::ListRows;
using testkit::cp;
using testkit::u8;

// A small data folder: translation sets in alt/c (plain files), English
// ranks and Bulgarian frequencies in alt.
class TranslationLookupTest : public ::testing::Test {
 protected:
  // Only describes the data; each test calls load() itself. The word "go" appears in many sets so
  // that one key exercises the order and the labels of the groups. A row with nullopt is a word
  // that is present but has no value, which the lookups treat differently from an absent word.
  void SetUp() override {
    clean();
    testkit::store_size_settings(d);
    set("c_c11", {{"Cat", "котка"}, {"dup", std::nullopt}, {"dup", "двойно"}, {"go", "ходя"},
                  {"nov", std::nullopt}, {"slot", "а1"}});
    set("c_c12", {{"two", "две"}, {"two", "едно"}});
    set("c_c13", {{"slot", "а3"}});
    set("c_c21", {{"go", "отивам"}});
    set("c_az11", {{"go", "вървя"}});
    set("c_da11", {{"go", "отида"}});
    set("c_adj12", {{"late", "късен"}});
    set("c_notreal11", {{"go", "гоу"}});
    set("c_not11", {{"go", "не"}});
    set("c_notnot11", {{"go", "нене"}});
    set("c_misc11", {{"thing", "нещо"}});
    set("z_name1", {{"nov", std::nullopt}});
    set("z_name2", {{"nov", "Нов"}});
    set("z_candidate1", {{"cand", "кандидат"}});
    set("z_candidateM1", {{"candm", "ръчен"}});
    set("c_r_n11", {{"rare", "рядко"}});
    set("c_error_bg11", {{"err", "грешно"}});
    set("all_fem", {{"fem", "жена"}});
    set("hard", {{"go", std::nullopt}});
    set("hard2", {{"go", std::nullopt}});
    set("hard3", {{"go", std::nullopt}});
    // "nov" is listed without a rank, and words such as "slot" are not listed at all. The two
    // cases give different rank text.
    d.list("wl_english", {{"cat", "2500"}, {"go", "120"}, {"nov", std::nullopt}});
    d.list("b_bulgarian", {{"ходя", "7000"}});
    d.list("b_bulgarian_corpus", {{"вървя", "345"}});
  }
  void TearDown() override { clean(); }
  // Resets state shared by the whole program, the store and the recorded boxes, which is why it
  // needs no fixture object.
  static void clean() {
    testkit::reset_store();
    platform::default_message_box_host().clear();
  }
  void set(const char* name, const ListRows& rows) { d.list(name, rows, {.folder = "c"}); }
  void load() { load(d); }
  // The parameter hides the member of the same name, so a test can load a builder of its own in
  // place of the fixture's.
  static void load(DataBuilder& d) { testkit::load_store_from(d); }

  DataBuilder d;
};

TEST_F(TranslationLookupTest, MembershipTestsSkipTheirSets) {
  load();
  struct Case {
    const char* key;
    int c_set, all, no_candidate, no_rare;
  };
  // Each key sits in just the sets that tell the four tests apart. "fem" and "err" count only for
  // the ALL and NO_CANDIDATE forms, "rare" fails only the no_rare form and "cand" only the
  // NO_CANDIDATE form.
  const Case cases[] = {
      {"GO", 1, 1, 1, 1},      // case is ignored
      {"late", 1, 1, 1, 1},    // only in a later set of its group
      {"fem", 0, 1, 1, 0},     // only in all_fem
      {"err", 0, 1, 1, 0},     // only in the Bulgarian errors (group 63)
      {"cand", 1, 1, 0, 1},    // only in z_candidate1
      {"candm", 1, 1, 1, 1},   // z_candidateM1 is no z_candidate set
      {"rare", 1, 1, 1, 0},    // group 43
      {"absent", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(is_in_c_set(c.key), c.c_set);
    EXPECT_EQ(is_in_c_set_ALL(c.key), c.all);
    EXPECT_EQ(is_in_c_set_NO_CANDIDATE(c.key), c.no_candidate);
    EXPECT_EQ(is_in_c_set_no_rare(c.key), c.no_rare);
  }
}

TEST_F(TranslationLookupTest, HardSetsAreNoTranslationSets) {
  // A store that holds the words only in hard, hard2, hard3.
  DataBuilder only_hard;
  // This builder does not go through SetUp, so the size setting has to be given here. The
  // fixture's own data would not do, because its hard word "go" has ordinary translations too and
  // would be found through them.
  only_hard.setting("MAX_TOKENS_IN_ALL_DICTIONARIES", "300000");
  only_hard.list("hard", {{"tough", std::nullopt}}, {.folder = "c"});
  only_hard.list("hard2", {{"tough2", std::nullopt}}, {.folder = "c"});
  only_hard.list("hard3", {{"tough3", std::nullopt}}, {.folder = "c"});
  load(only_hard);
  for (const char* k : {"tough", "tough2", "tough3"}) {
    EXPECT_EQ(is_in_c_set(k), 0) << k;
    EXPECT_EQ(is_in_c_set_no_rare(k), 0) << k;
    EXPECT_EQ(is_in_c_set_ALL(k), 1) << k;
  }
}

TEST_F(TranslationLookupTest, CommentTestFindsEveryEntryOfTheKey) {
  load();
  EXPECT_EQ(is_in_c_COMMENT_NO_CANDIDATE("two", cp("две").c_str()), 1);
  // The second value of "two" is found only if the search goes past the first entry with that key.
  // Case is ignored in the Bulgarian value as well as in the key.
  EXPECT_EQ(is_in_c_COMMENT_NO_CANDIDATE("TWO", cp("ЕДНО").c_str()), 1);
  EXPECT_EQ(is_in_c_COMMENT_NO_CANDIDATE("two", cp("три").c_str()), 0);
  EXPECT_EQ(is_in_c_COMMENT_NO_CANDIDATE("cand", cp("кандидат").c_str()), 0);
  EXPECT_EQ(is_in_c_COMMENT_NO_CANDIDATE("candm", cp("ръчен").c_str()), 1);
  EXPECT_EQ(is_in_c_COMMENT_NO_CANDIDATE("nov", ""), 0);  // no value never matches
  EXPECT_EQ(is_in_c_COMMENT_NO_CANDIDATE(nullptr, "x"), 0);
}

TEST_F(TranslationLookupTest, FirstBulgarianWordComesFromTheNameAndMiscGroups) {
  load();
  const WordPair* p = first_bg_word_from_c("NOV");  // z_name1 has no value, z_name2 has
  // Stops the test on null, since the next line reads through the pointer.
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(u8(p->value.get()), "Нов");
  ASSERT_NE(first_bg_word_from_c("thing"), nullptr);
  EXPECT_EQ(u8(first_bg_word_from_c("thing")->value.get()), "нещо");
  ASSERT_NE(first_bg_word_from_c("err"), nullptr);                // group 63
  EXPECT_EQ(u8(first_bg_word_from_c("go")->value.get()), "не");        // group 60, not the nouns
  EXPECT_EQ(first_bg_word_from_c("cat"), nullptr);               // only a noun
  EXPECT_EQ(first_bg_word_from_c(""), nullptr);
  EXPECT_EQ(first_bg_word_from_c(nullptr), nullptr);
}

// Shared by several tests whose functions take different numbers of flags. Each test reads only
// the flags it needs, in the order of its function's arguments, and flags left out of a row are
// zero.
struct LineCase {
  const char* title;
  const char* key;
  int flags[4];
  const char* expected;  // UTF-8
};

TEST_F(TranslationLookupTest, ModelLine) {
  load();
  // The flags are no labels, rank at the end and negatives. For "slot", c_c11 and c_c13 have a
  // value and c_c12 does not, which gives "а1, (), а3" and then one label for the group. The rank
  // follows the first label, with (-en) for a word missing from the English list. A group is
  // entered through its first set, so "late", found only in c_adj12, gives nothing.
  const LineCase cases[] = {
      {"labels and rank after the first", "go", {0, 0, 0},
       "ходя; отивам n; 120 вървя v; отида v; `гоу"},
      {"negatives", "go", {0, 0, 1}, "ходя; отивам n; 120 вървя v; отида v; `гоу; +не; -нене"},
      {"no labels, rank at the end", "go", {1, 1, 0}, "ходя; отивам; вървя; отида; `гоу 120"},
      {"rank at the end of an unranked word", "slot", {1, 1, 0}, "а1, (), а3 (-en)"},
      {"rank at the end is not repeated", "slot", {0, 1, 0}, "а1, (), а3 n; (-en)"},
      {"no value, no rank text", "nov", {0, 0, 0}, ""},
      {"value-less first entries skip their groups", "nov", {1, 1, 0}, ""},
      {"later set of a group only", "late", {0, 1, 0}, ""},
      {"skipped groups only", "fem", {0, 1, 1}, ""},
      {"candidates keep their label", "cand", {0, 0, 0}, "кандидат (канд.); (-en)"},
      {"duplicate keys give their valued entry", "dup", {1, 0, 0}, "двойно"},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.title);
    // The old text must be gone afterwards, which shows that the function replaces its output and
    // does not append to it.
    std::string out = "old";
    concatenate_c_words(c.key, out, uint8_t(c.flags[0]), uint8_t(c.flags[1]), uint8_t(c.flags[2]));
    EXPECT_EQ(u8(out), c.expected);
  }
}

TEST_F(TranslationLookupTest, StressLineUsesTheGivenStressedFormsAndBulgarianRanks) {
  load();
  // Knows the stressed form of one word only. For the others it returns an empty string, and the
  // line must then show the word as it was stored.
  const StressedFormFn stressed = [](const char* word) {
    return std::string_view(word) == cp("ходя") ? cp("хо`дя (бг)") : std::string();
  };
  struct Case {
    const char* title;
    const char* key;
    int flags[2];  // no_labels, rank_at_end
    bool with_stress;
    const char* expected;
  };
  // Here the numbers after the Bulgarian words come from the Bulgarian lists, such as 345 for the
  // word in b_bulgarian_corpus. The English rank appears only when asked for at the end, where it
  // follows a label without a semicolon, unlike in the model line. Negatives are shown without a
  // flag.
  const Case cases[] = {
      {"stress, ranks and negatives", "go", {0, 0}, true,
       "хо`дя (бг) -2000; отивам n; вървя 345 v; отида v; `гоу (NOREAL); +не (NO); -нене (NONO)"},
      {"without stress", "go", {1, 1}, false,
       "ходя -2000; отивам; вървя 345; отида; `гоу; +не; -нене 120"},
      {"no stressed form known keeps the word", "go", {1, 0}, true,
       "хо`дя (бг) -2000; отивам; вървя 345; отида; `гоу; +не; -нене"},
      {"rank at the end follows labels too", "slot", {0, 1}, true, "а1, (), а3 n (-en)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    std::string out = "old";
    // An empty function stands for "no stress" and leaves the words as stored.
    concatenate_c_words_stressed_by(c.key, out, uint8_t(c.flags[0]), uint8_t(c.flags[1]),
                                    c.with_stress ? stressed : StressedFormFn());
    EXPECT_EQ(u8(out), c.expected);
  }
}

TEST_F(TranslationLookupTest, ShortRankLine) {
  load();
  // The rank is shown in whole thousands, so 2500 gives 2 and 120 gives 0. The exclamation mark is
  // added for "go", which is in the hard sets, and not for "cat". A word missing from the English
  // list shows -en after a label but 600 at the end of the line.
  const LineCase cases[] = {
      {"hard mark and thousands", "go", {0, 0}, "ходя; отивам n; 0! вървя v; отида v+; `гоу"},
      {"rank at the end", "go", {1, 1}, "ходя; отивам; вървя; отида; `гоу 0!"},
      {"absent English word after a label", "slot", {0, 0}, "а1, (), а3 n; -en"},
      {"absent English word at the end", "slot", {1, 1}, "а1, (), а3 600"},
      {"thousands", "cat", {0, 0}, "котка n; 2"},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.title);
    std::string out;
    concatenate_c_words_SHORT_RANK(c.key, out, uint8_t(c.flags[0]), uint8_t(c.flags[1]));
    EXPECT_EQ(u8(out), c.expected);
  }
}

TEST_F(TranslationLookupTest, VerticalLineNeverEndsWithASeparator) {
  load();
  // This form drops the stress mark before a value and puts labels in brackets. The missing c_c12
  // entry still leaves its empty brackets, followed by two blanks.
  const LineCase cases[] = {
      {"labels", "go", {0}, "ходя | отивам (n) | вървя (v) | отида (v) | гоу"},
      {"no labels", "go", {1}, "ходя | отивам | вървя | отида | гоу"},
      {"empty slot", "slot", {0}, "а1 ()  | а3 (n)"},
      {"nothing", "fem", {0}, ""},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.title);
    std::string out;
    concatenate_c_words_vert(c.key, out, uint8_t(c.flags[0]));
    EXPECT_EQ(u8(out), c.expected);
  }
}

TEST_F(TranslationLookupTest, AllSetsLineShowsEveryGroupOnRequest) {
  load();
  // The first flag drops the labels, the second adds the rank and the third lets in sets such as
  // all_fem. Unlike the model line, a first entry without a value does not hide its group: it is
  // printed as (null), so "nov" shows one for c_c11 and another for z_name1 before the value from
  // z_name2.
  const LineCase cases[] = {
      {"plain groups only", "go", {0, 0, 0, 0},
       "ходя; отивам n; вървя v; отида v+; гоу (not_real)"},
      {"every group, rank", "go", {0, 1, 1, 1},
       "ходя; отивам n; 0! вървя v; отида v+; гоу (not_real); не (NOT); нене (NOTNOT); (null) "
       "(h); - (h2); - (h3)"},
      {"value-less first entries are shown", "nov", {1, 0, 0, 0}, "(null); (null), Нов"},
      {"a group labelled by its first set", "fem", {0, 0, 1, 0}, "жена (all_fem)"},
      {"errors", "err", {0, 1, 1, 0}, "грешно (error_bg11); -en"},
      {"rare nouns", "rare", {0, 0, 0, 0}, "рядко (n_rare)"},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.title);
    std::string out;
    concatenate_c_words_ALL_SETS(c.key, out, uint8_t(c.flags[0]), uint8_t(c.flags[1]),
                                 uint8_t(c.flags[2]), uint8_t(c.flags[3]));
    EXPECT_EQ(u8(out), c.expected);
  }
}

TEST_F(TranslationLookupTest, BufferFormsCutAtTheirSize) {
  load();
  char big[512];
  // Filled with x so that a missing terminator would show up as extra text.
  std::memset(big, 'x', sizeof big);
  concatenate_c_words("go", big, sizeof big, 0, 0, 0);
  EXPECT_EQ(u8(big), "ходя; отивам n; 120 вървя v; отида v; `гоу");

  char small[8];
  std::memset(small, 'x', sizeof small);
  // Eight bytes hold seven characters and the terminator. In Windows-1251 the first word takes
  // four and the separator three, so the cut leaves a separator at the end.
  concatenate_c_words_vert("go", small, sizeof small, 0);
  EXPECT_EQ(u8(small), "ходя | ");
  concatenate_c_words_SHORT_RANK("go", small, sizeof small, 0, 0);
  EXPECT_EQ(std::strlen(small), 7u);
  // The buffer still holds the previous line, so an unknown word must actively empty it. The same
  // goes for a null key below.
  concatenate_c_words_ALL_SETS("absent", small, sizeof small, 0, 0, 0, 0);
  EXPECT_STREQ(small, "");
  concatenate_c_words_stressed_by(nullptr, small, sizeof small, 0, 1, nullptr);
  EXPECT_STREQ(small, "");
}

}  // namespace
}  // namespace wb
