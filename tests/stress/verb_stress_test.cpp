#include "stress/verb_stress.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "stress/stress_marks.h"
#include "tests/stress/stress_fixture.h"

namespace wb {
namespace {

using stresstest::a;
using stresstest::u8;

// Homographs of verb forms: плети and чети are imperatives and adverbs,
// чета and плета present forms and nouns, плете a present and an aorist
// form stressed differently.
class VerbStressTest : public stresstest::StressFixture {
 protected:
  void SetUp() override {
    load("плета 145az\nчета 145az\nбера 145az\nчети 188\nплети 188\nчета 41\nплета 41\n",
         {{"b_stress_file3",
           {{"плета_145az", "плет`а"},
            {"чета_145az", "чет`а"},
            {"бера_145az", "бер`а"},
            {"чети_188", "чет`и"},
            {"чета_41", "чет`а"}}}});
  }
};

TEST_F(VerbStressTest, Imperatives) {
  struct {
    const char* word;
    int only;
    const char* only_out;
    int stress;
    const char* stress_out;
  } cases[] = {
      {"бери", 1, "бер`и", 1, "бер`и"},    // one analysis
      {"БЕРИ", 1, "бер`и", 1, "бер`и"},
      {"береш", 0, "", 0, ""},             // one analysis, no imperative
      {"плети", 0, "плет`и", 0, "плет`и"},  // and an adverb stressed otherwise
      {"чети", 0, "чет`и", 1, "чет`и"},    // and an adverb stressed the same
      {"непознато", 0, "", 0, ""},
      {"", 0, "", 0, ""},
  };
  for (auto c : cases) {
    char out[128] = "x", out2[128] = "x";
    EXPECT_EQ(is_imperative_only(a(c.word), out, out2), c.only) << c.word;
    if (c.only) {
      EXPECT_EQ(u8(out), c.only_out) << c.word;
    }
    EXPECT_STREQ(out2, "");
    EXPECT_EQ(get_imperative_stress(a(c.word), out, out2), c.stress) << c.word;
    EXPECT_EQ(u8(out), c.stress_out) << c.word;
    EXPECT_STREQ(out2, "");
    EXPECT_EQ(get_imperative_stress(a(c.word), nullptr, nullptr), c.stress) << c.word;
  }
}

TEST_F(VerbStressTest, VerbAnalysesThatAgree) {
  struct {
    const char* word;
    int unique;
    const char* unique_out;
    int da;
    int strict;
    const char* da_out;
  } cases[] = {
      {"береш", 1, "бер`еш", 1, 1, "бер`еш"},
      {"плете", 0, "", 1, 1, "плет`е"},   // present плет`е, aorist пл`ете
      {"плети", 1, "плет`и", 0, 0, ""},   // an imperative: not a present form
      {"чета", 1, "чет`а", 1, 1, "чет`а"},  // the noun is stressed the same
      {"плета", 1, "плет`а", 1, 0, "плет`а"},  // the noun is not
      {"тук", 0, "", 0, 0, ""},
      {"непознато", 0, "", 0, 0, ""},
  };
  for (auto c : cases) {
    char out[128] = "x";
    EXPECT_EQ(is_verb_stress_unique(a(c.word), out), c.unique) << c.word;
    EXPECT_EQ(u8(out), c.unique_out) << c.word;
    EXPECT_EQ(is_verb_da(a(c.word), out), c.da) << c.word;
    EXPECT_EQ(u8(out), c.da ? c.da_out : "") << c.word;
    EXPECT_EQ(is_verb_da_strict(a(c.word), out), c.strict) << c.word;
    EXPECT_EQ(is_verb_da_strict(a(c.word), nullptr), c.strict) << c.word;
  }
}

// Two imperative readings stressed apart: one lemma in two verb types whose
// imperative is spelt alike, with the lemma stressed differently in each.
class ImperativeHomographTest : public stresstest::StressFixture {
 protected:
  void SetUp() override {
    load("бера 145az\nбера 145da\n",
         {{"b_stress_file3", {{"бера_145az", "бер`а"}, {"бера_145da", "б`ера"}}}});
  }
};

TEST_F(ImperativeHomographTest, SecondImperativeSpellingGoesToOut2) {
  char out[128] = "x", out2[128] = "x";
  EXPECT_EQ(is_imperative_only(a("бери"), out, out2), 1);
  EXPECT_EQ(u8(out), "бер`и");
  EXPECT_EQ(u8(out2), "б`ери");

  // Asked for the second spelling, the imperative stress is ambiguous.
  std::memset(out, 'x', sizeof out);
  std::memset(out2, 'x', sizeof out2);
  out[127] = out2[127] = 0;
  EXPECT_EQ(get_imperative_stress(a("бери"), out, out2), 0);
  EXPECT_EQ(u8(out), "бер`и");
  EXPECT_EQ(u8(out2), "б`ери");
  // Not asked, the first spelling stands: every reading is an imperative.
  EXPECT_EQ(get_imperative_stress(a("бери"), out, nullptr), 1);
  EXPECT_EQ(u8(out), "бер`и");
}

}  // namespace
}  // namespace wb

namespace wb {
namespace {

using stresstest::a;

// Spoken endings: гор`я alone cannot be decided, к`ъща has nothing to
// decide, чет`а is reduced by a decided rule.
class StressAmbiguityTest : public stresstest::StressFixture {
 protected:
  void SetUp() override {
    load("горя 167az_\nкъща 41\nчета 145az\nчета 41\nстол 1\n",
         {{"b_stress_file3",
           {{"горя_167az_", "гор`я"},
            {"къща_41", "к`ъща"},
            {"чета_145az", "чет`а"},
            {"чета_41", "чет`а"}}},
          {"b_S3_bulk",
           {{"вода", "вод`а"}, {"кума", "к`ум`а"}, {"горя", "гор`я"}, {"дела", "д`ел`а"}}},
          {"b_S3_manual", {{"река", "р`ек`а"}}},
          {"b_S3_skip", {{"река", std::nullopt}}}});
  }
};

TEST_F(StressAmbiguityTest, MovableAndUndecidable) {
  struct {
    const char* word;
    int movable, reduction, only;
  } cases[] = {
      {"река", 0, 0, 0},       // variable, but skipped
      {"вода", 1, 0, 0},       // variable
      {"горя", 1, 1, 0},       // undecidable ending, but in b_S3_bulk
      {"къща", 0, 0, 0},       {"чета", 0, 0, 0},
      {"непознато", 0, 0, 0},  {"", 0, 0, 0},
  };
  for (auto c : cases) {
    EXPECT_EQ(is_stress_movable(a(c.word)), c.movable) << c.word;
    EXPECT_EQ(is_stress_reduction(a(c.word)), c.reduction) << c.word;
    EXPECT_EQ(is_stress_reduction_ONLY(a(c.word)), c.only) << c.word;
  }
}

TEST_F(StressAmbiguityTest, SpokenEndingOfTheWord) {
  struct {
    const char* word;
    int r2, three;
  } cases[] = {
      {"стол", 0, 0},     {"ст`ол", 0, 0},   // no reducible ending
      {"дела", 2, 1},     {"ДЕЛА", 2, 1},    // always undecidable
      {"горя", 2, 1},     {"гор`я", 2, 1},   // undecidable, in b_S3_bulk
      {"къща", 0, 0},     {"к`ъща", 0, 0},   // nothing to decide
      {"чета", 1, 0},     {"кума", 2, 1},
      {"непознато", 0, 0}, {"", 0, 0},
      // Half-stress spellings are read through the unmarked word: дел'а
      // takes the last variant of дела (дел`а, undecidable); п'от is read
      // as под, which has no reducible ending anyway; та has no variants.
      {"дел'а", 2, 0},    {"п'от", 0, 0},    {"П'ОТ", 0, 0},   {"т'а", 0, 0},
  };
  for (auto c : cases) {
    EXPECT_EQ(is_stress_reduction2(a(c.word)), c.r2) << c.word;
    EXPECT_EQ(is_stress_reduction_THREE(a(c.word)), c.three) << c.word;
  }
}

}  // namespace
}  // namespace wb
