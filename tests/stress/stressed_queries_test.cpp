/*
 * Checks the text that the stress queries build for lemma slots and for word readings. Each test
 * first loads a small dictionary together with named stress lists, passes words in the program's
 * 1251 encoding, and compares the result after converting it back to UTF-8. The plain tests call
 * load themselves, while the later fixture loads one shared set of lists before each of its tests.
 * Two of those then supply hand-written readings in place of the ones found in the dictionary.
 */
#include "stress/stressed_queries.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "morphology/inflection_types.h"
#include "stress/stress_marks.h"
#include "tests/morphology/morph_fixture.h"
#include "tests/stress/stress_fixture.h"

namespace wb {
namespace {

using stresstest::a;
using stresstest::u8;
using stresstest::w;

int id(const char* code) {
  for (int i = 0; i < kTypeCount; ++i)
    if (std::strcmp(kTypeCodes[i], code) == 0) return i;
  // Non-fatal: the test is marked failed but goes on with type 0, so later mismatches may only
  // follow from this one.
  ADD_FAILURE() << "no type " << code;
  return 0;
}

// The last two lemmas differ only in case, so one look-up of "вяра" yields two readings.
constexpr std::string_view kLemmas = "град 1\nвяра 43\nВяра name\n";

class StressedQueriesTest : public stresstest::StressFixture {};

TEST_F(StressedQueriesTest, StressedFormOfALemmaSlot) {
  load(kLemmas, {{"b_stress_file32", {{"град_1", "гр`ад"}}}});
  struct Case {
    const char* lemma;
    const char* code;
    int index;
    int result;
    const char* expected;
  };
  const Case cases[] = {
      {"град", "1", 0, 1, "гр`ад"},
      {"град", "1", 3, 1, "градов`е"},  // moved by the shift rows of type 1
      {"град", "1", 6, -1, ""},          // a "-" slot
      {"град", "1", 99, -1, ""},         // out of range
      {"плета", "145az", 30, -1, ""},    // a flag-2 slot is never generated
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lemma) + " " + std::to_string(c.index));
    char out[kStressWordSize];
    // Filling the buffer makes the "" expected with -1 meaningful: a failed query must still write
    // a terminator, or the x's would show.
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(get_stress_from_lemma_type_and_suff(w(c.lemma).c_str(), out, id(c.code), c.index),
              c.result);
    EXPECT_EQ(u8(out), c.expected);
  }
}

TEST_F(StressedQueriesTest, ReadingsWithoutStressListsAreTheStoredText) {
  load(kLemmas, {});
  char out[512];
  GetBgType_WithStress(a("градът"), out, sizeof out);
  EXPECT_EQ(u8(out), "(град 1 същ. м.р. suf:2)");
  GetBgType_WithStress(a("вяра"), out, sizeof out);
  // "(2) " counts different lemmas, so the two slots of "град" below get no count. Both texts end
  // in a space.
  EXPECT_EQ(u8(out), "(2) (вяра 43 същ. ж.р. suf:0), (Вяра name  suf:0) ");
  GetBgType_WithStress(a("града"), out, sizeof out);
  EXPECT_EQ(u8(out), "(град 1 същ. м.р. suf:1), (град 1 същ. м.р. suf:5) ");
  // Old content shows that an unknown word clears the buffer.
  std::strcpy(out, "old");
  GetBgType_WithStress(a("няма"), out, sizeof out);
  EXPECT_STREQ(out, "");
}

class StressedReadingsTest : public StressedQueriesTest {
 protected:
  // "град" is in both the n and nolam lists, so its expected " N" settles which one wins; "Вяра"
  // is in the first only.
  void SetUp() override {
    load(kLemmas, {{"b_bulgarian_risk", {{"вяра", std::nullopt}, {"по-тук", std::nullopt}}},
                   {"b_stress_file3", {{"вяра_43", "в`яра"}}},
                   {"b_stress_file32", {{"град_1", "гр`ад"}}},
                   {"b_S3_bulk", {{"вяра", "в`яра"}}},
                   {"b_bulgarian_n", {{"Вяра", std::nullopt}, {"град", std::nullopt}}},
                   {"b_bulgarian_nolam", {{"град", std::nullopt}}}});
  }
};

TEST_F(StressedReadingsTest, VariableStressShowsEachStressedFormThenTheRiskMarker) {
  char out[512];
  GetBgType_WithStress(a("градът"), out, sizeof out);
  EXPECT_EQ(u8(out), "(гр`ад 1 същ. м.р. suf:2 N)");  // nolam wins over " X"
  // The list look-ups ignore case, so both readings get " X".
  GetBgType_WithStress(a("вяра"), out, sizeof out);
  EXPECT_EQ(u8(out),
            "(2) (в`яра: в`яра 43 същ. ж.р. suf:0 X), (Вяра: Вяра name  suf:0 X) риск");
  GetBgType_WithStress(a("града"), out, sizeof out);
  EXPECT_EQ(u8(out), "(гр`ад 1 същ. м.р. suf:1 N), (гр`ад 1 същ. м.р. suf:5 N)");
}

TEST_F(StressedReadingsTest, AReadingWithoutAFormStopsTheText) {
  // The second reading names a "-" slot: the text ends after the first.
  morphtest::HandTable t({{"вяра", "(вяра 43 същ. ж.р. suf:0), (град 1 същ. м.р. suf:6)"}});
  char out[512];
  GetBgType_WithStress(a("вяра"), out, sizeof out);
  // The count and the ", " are already written when the second reading fails, and the risk marker
  // is left out although "вяра" is in the risk list.
  EXPECT_EQ(u8(out), "(2) (в`яра: в`яра 43 същ. ж.р. suf:0 X), ");
}

TEST_F(StressedReadingsTest, ThreeReadingsEndCleanly) {
  // Two readings of one lemma and type, then another: "(2) ", three items,
  // no trailing ", ", and the risk marker of a risky form.
  morphtest::HandTable t(
      {{"по-тук", "(x 1 същ. м.р. suf:0), (x 1 същ. м.р. suf:1), (y 41 същ. ж.р. suf:0)"}});
  char out[512];
  GetBgType_WithStress(a("по-тук"), out, sizeof out);
  // x 1 counts once despite its two slots, and y 41 makes 2. Neither has a stress entry, so no
  // form with a colon precedes them.
  EXPECT_EQ(u8(out),
            "(2) (x 1 същ. м.р. suf:0), (x 1 същ. м.р. suf:1), (y 41 същ. ж.р. suf:0) риск");
}

}  // namespace
}  // namespace wb
