/*
 * Checks the lookups that turn a word into a frequency rank, as text or as an integer, and the
 * membership tests for hard words. The fixture describes small lists in a data builder, and load()
 * brings them into the shared store that the lookup functions read. A test may therefore change a
 * list first, but has to call load() before it asks for a rank. Fixed codes separate a word
 * without a usable rank from a word that is not listed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/list_reader.h"
#include "foundation/list_store_load.h"
#include "foundation/list_store_types.h"
#include "foundation/rank_lookup.h"
#include "foundation/settings.h"
#include "text/cp1251.h"
#include "tests/kit/data_builder.h"
#include "tests/kit/store_fixture.h"

namespace wb {
namespace {

using testkit::DataBuilder;
using testkit::cp;
using testkit::u8;

class RankLookupTest : public ::testing::Test {
 protected:
  // std::nullopt makes an entry that has a key but no value, a case the lookups treat differently
  // from a missing key. The store is reset first because it is shared between tests.
  void SetUp() override {
    clean();
    testkit::store_size_settings(d);
    d.list("wl_english", {{"long", "123456789012345678901234567890123456789"},
                          {"rare", std::nullopt},
                          {"the", "1"},
                          {"word", "640abc"}});
    d.list("b_corpus", {{"nofield", "1234"}, {"novalue", std::nullopt}, {"word", "x y 1234"}});
    d.list("b_bulgarian", {{"вода", "150"},
                           {"котка", "7000"},
                           {"куче", std::nullopt},
                           {"ябълка", "99999999999"}});
    d.list("b_bulgarian_corpus", {{"вода", "88000"}, {"Слон", std::nullopt}});
    d.list("hard", {{"arcane", std::nullopt}}, {.folder = "c"});
    d.list("hard3", {{"obscure", "неясен"}}, {.folder = "c"});
  }
  void TearDown() override { clean(); }
  static void clean() { testkit::reset_store(); }
  void load() { testkit::load_store_from(d); }

  DataBuilder d;
};

// A key without a value ranks 500000 and an absent key 600000. The 39 digits of "long" are cut to
// 31 characters, and the 8 spare bytes after the buffer must keep their 'x', which shows that
// nothing is written past kRankTextSize.
TEST_F(RankLookupTest, EnglishRanks) {
  load();
  struct Case {
    const char* key;
    const char* text;
    int rank;
  };
  const Case cases[] = {
      {"the", "1", 1},
      {"THE", "1", 1},
      {"rare", "(rare, no rank)", 500000},
      {"absent", "(-en)", 600000},
      {"word", "640abc", 640},  // read as atoi reads it
      // A value longer than the buffer is cut; its number is held at the end
      // of the int range.
      {"long", "1234567890123456789012345678901", 2147483647},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    char out[kRankTextSize + 8];
    std::memset(out, 'x', sizeof out);
    GetRank(c.key, out);
    EXPECT_STREQ(out, c.text);
    EXPECT_EQ(out[kRankTextSize], 'x');
    EXPECT_EQ(GetRankInt(c.key), c.rank);
  }
}

// "x y 1234" gives 1234. A value of a single field, "1234", has no last field after a blank and
// counts like a missing value, 500000.
TEST_F(RankLookupTest, CorpusRankIsTheLastFieldOfTheValue) {
  load();
  EXPECT_EQ(GetCorpusRankInt("word"), 1234);
  EXPECT_EQ(GetCorpusRankInt("WORD"), 1234);
  EXPECT_EQ(GetCorpusRankInt("nofield"), 500000);
  EXPECT_EQ(GetCorpusRankInt("novalue"), 500000);
  EXPECT_EQ(GetCorpusRankInt("absent"), 600000);
}

// A corpus count is used as it stands; without one the result is 5000 minus the b_bulgarian rank,
// so 7000 gives -2000. The huge rank is first held at 2147483647, and 5000 - 2147483647 =
// -2147478647. The integer form returns 0 for a listed word without a value and -1 for an unlisted
// one.
TEST_F(RankLookupTest, BulgarianFrequencyOnOneScale) {
  load();
  struct Case {
    const char* word;  // UTF-8
    int r5000;
    const char* text5000;
    int r5000corpus;
    const char* text_corpus;
    int r_int;
    const char* word_plus;
  };
  const Case cases[] = {
      {"вода", 1, "88000", 1, "88000", 88000, "вода 88000 (корпус)"},  // corpus first
      {"ВОДА", 1, "88000", 1, "88000", 88000, "ВОДА 88000 (корпус)"},
      {"слон", 1, "1", 1, "1", 1, "слон 1 (корпус)"},   // corpus entry without a count
      {"котка", 1, "-2000", 0, "", -2000, ""},           // rank 7000 in b_bulgarian
      {"куче", 0, "", 0, "", 0, ""},                      // b_bulgarian without a value
      {"ябълка", 1, "-2147478647", 0, "", -2147478647, ""},  // a huge rank stays in range
      {"няма", 0, "", 0, "", -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    const std::string w = cp(c.word);
    // The buffers start as "old", so an expected "" proves that a failed lookup clears its output.
    char out[kRankTextSize] = "old";
    EXPECT_EQ(rank5000(w.c_str(), out), c.r5000);
    EXPECT_EQ(u8(out), c.text5000);
    std::strcpy(out, "old");
    EXPECT_EQ(rank5000corpus(w.c_str(), out), c.r5000corpus);
    EXPECT_EQ(u8(out), c.text_corpus);
    EXPECT_EQ(rank5000Int(w.c_str()), c.r_int);
    char line[kWordRankTextSize] = "old";
    EXPECT_EQ(word_plus_rank_from_corpus(w.c_str(), line), c.word_plus[0] ? 1 : 0);
    EXPECT_EQ(u8(line), c.word_plus);
  }
}

// The word is still in b_bulgarian, yet the text form fails once the corpus list is empty, while
// the integer form still returns 5000 - 7000.
TEST_F(RankLookupTest, EmptyCorpusLeavesOnlyTheIntegerRank) {
  d.list("b_bulgarian_corpus", {});
  load();
  char out[kRankTextSize] = "old";
  const std::string cat = cp("котка");
  EXPECT_EQ(rank5000(cat.c_str(), out), 0);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(rank5000Int(cat.c_str()), -2000);
  char line[kWordRankTextSize] = "old";
  EXPECT_EQ(word_plus_rank_from_corpus(cat.c_str(), line), 0);
  EXPECT_STREQ(line, "");
}

// Cutting is not a failure: the call returns 1, the text fills the buffer up to its terminator,
// and the guard bytes stay.
TEST_F(RankLookupTest, WordPlusRankIsCutToItsBuffer) {
  const std::string long_word(200, 'a');
  d.list("b_bulgarian_corpus", {{long_word, "5"}});
  load();
  char line[kWordRankTextSize + 8];
  std::memset(line, 'x', sizeof line);
  EXPECT_EQ(word_plus_rank_from_corpus(long_word.c_str(), line), 1);
  EXPECT_EQ(std::strlen(line), kWordRankTextSize - 1);
  EXPECT_EQ(line[kWordRankTextSize], 'x');
}

// Each function looks in its own list only, ignoring case. A found entry may have a null value, so
// callers must test the entry and its value separately.
TEST_F(RankLookupTest, HardWords) {
  load();
  ASSERT_NE(is_in_hard("ARCANE"), nullptr);
  EXPECT_EQ(is_in_hard("ARCANE")->value, nullptr);
  EXPECT_EQ(is_in_hard("obscure"), nullptr);
  ASSERT_NE(is_in_hard3("Obscure"), nullptr);
  EXPECT_EQ(u8(is_in_hard3("Obscure")->value.get()), "неясен");
  EXPECT_EQ(is_in_hard3("arcane"), nullptr);
  // Before loading every set is empty.
  clean();
  EXPECT_EQ(is_in_hard("arcane"), nullptr);
  EXPECT_EQ(GetRankInt("the"), 600000);
}

}  // namespace
}  // namespace wb
