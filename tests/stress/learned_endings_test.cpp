// The stress the listed words give an unknown word by its ending, and its
// place in the guess for unknown words: after the suggestion and the ending
// rules, in place of the vowel near the middle.
#include "stress/learned_endings.h"

#include <gtest/gtest.h>

#include "stress/unknown_stress.h"
#include "tests/stress/stress_fixture.h"

namespace wb {
namespace {

using stresstest::a;

class LearnedEndingsTest : public stresstest::StressFixture {
 protected:
  void SetUp() override {
    load("",
         {{"b_stress_file3",
           {{"басня_41", "б`асня"}, {"песен_49", "п`есен"}, {"спалня_41", "сп`алня"}, {"ябълка_41", "`ябълка"}}},
          // Guessed stresses are no model: learned, these would split "ня".
          {"b_stress_file32", {{"масня_41", "масн`я"}, {"пасня_41", "пасн`я"}}},
          {"b_S_not_found", {{"дасня", "дасн`я"}}},
          {"b_S_single",
           {{"Тахиня", "тах`иня"},  // three vowels: no vote for the two-vowel words
            {"богиня", "бог`иня"},
            {"пустиня", "пуст`иня"},
            {"ракета", "рак`ета"},
            {"пакета", "пак`ета"},
            {"монета", "мон`ета"},
            {"планета", "план`ета"},
            {"комета", "ком`ета"},
            {"беседа", "бес`еда"},
            {"победа", "побед`а"},
            {"вода-вода", "в`ода-в`ода"},  // hyphenated: not learned
            {"заедно", "з`аедно"}}},
          // Misspellings are no model.
          {"b_S_misspelling", {{"кухнья", "кухн`я"}, {"кухння", "кухн`я"}}}});
  }
};

TEST_F(LearnedEndingsTest, TheLongestEndingThatEnoughListedWordsShareDecides) {
  struct {
    const char* word;
    int expected;
  } cases[] = {
      {"кухня", 1},    // "ня": басня, спалня (two vowels each)
      {"КУХНЯ", 1},    // case is no matter
      {"светиня", 2},  // "иня": богиня, пустиня (three vowels)
      {"сонета", 2},   // "нета": монета, планета, ... before the shorter "ета"
      // "еда" and "да": беседа and победа split, so "а" decides, where most
      // three-vowel words stress the middle.
      {"отседа", 2},
      {"приятел", 0},  // no listed word ends so
      {"сед", 0},      // one vowel: nothing to choose
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(learned_ending_stress(a(c.word)), c.expected) << c.word;
  // One listed word is too few: every ending of лесен only in песен.
  EXPECT_EQ(learned_ending_stress(a("лесен")), 0);
}

TEST_F(LearnedEndingsTest, TheTableFollowsTheLists) {
  EXPECT_EQ(learned_ending_stress(a("кухня")), 1);
  // The same slices emptied: the table is made again.
  b_glob[list_tables::b_list_row("b_stress_file3")].count = 0;
  EXPECT_EQ(learned_ending_stress(a("кухня")), 0);
}

TEST_F(LearnedEndingsTest, TheGuessTakesItInPlaceOfTheMiddle) {
  // No suggestion and no ending rule: the listed words' ending, else the middle.
  EXPECT_EQ(guess_stress_from_suggestion_text(a("кухня"), ""), 1);
  EXPECT_EQ(guess_stress_from_suggestion_text(a("приятел"), ""), 2);
  // The ending rules come first: -ически is V - 2 whatever else ends so.
  EXPECT_EQ(guess_stress_from_suggestion_text(a("космически"), ""), 2);
}

}  // namespace
}  // namespace wb
