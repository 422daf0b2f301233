#include "spelling/stress_guess_source.h"

#include <gtest/gtest.h>

#include <string>

#include "base/live_settings.h"
#include "spelling/bg_suggest.h"
#include "spelling/bg_verdict.h"
#include "spelling/suggestion_results.h"
#include "stress/unknown_stress.h"
#include "tests/spelling/bg_suggest_fixture.h"

namespace wb {
namespace {

using spelltest::cp;
using spelltest::u8;

class StressGuessSourceTest : public spelltest::SuggestFixture {
 protected:
  void TearDown() override {
    set_stress_suggestion_source(nullptr);
    SuggestFixture::TearDown();
  }
};

TEST_F(StressGuessSourceTest, TheVerdictsSuggestionsWithAlwaysSuggestOnForTheCall) {
  std::string text;
  stress_guess_suggestions(cp("вада").c_str(), text);
  EXPECT_EQ(u8(text), " -> вода");
  EXPECT_EQ(gl_ALLWAYS_SUGGEST, 0);
  gl_ALLWAYS_SUGGEST = 1;
  stress_guess_suggestions(cp("вода").c_str(), text);
  EXPECT_EQ(u8(text), " -> no suggestions");
  EXPECT_EQ(gl_ALLWAYS_SUGGEST, 1);
}

TEST_F(StressGuessSourceTest, InstalledForTheGuess) {
  EXPECT_EQ(stress_suggestion_source(), nullptr);
  install_stress_suggestion_source();
  EXPECT_EQ(stress_suggestion_source(), &stress_guess_suggestions);
  EXPECT_GE(guess_stress_from_suggestion(cp("вада").c_str()), 1);
}

// The verdict the guess asks for, made whole (no FirstWordVerdicts held).
std::string whole_verdict(const std::string& word) {
  gl_ALLWAYS_SUGGEST = 1;
  glSug[0] = '\0';
  get_lensug(word.c_str(), glSug, 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  gl_ALLWAYS_SUGGEST = 0;
  return glSug;
}

// The guess's own verdict ends after the first one-word item and leaves
// out two-word splits, and must still give every guess the whole verdict
// gives: words with splits behind one-word items, with splits alone, with
// neither, with hyphens, a bracket or a bar, known words, capitals, and
// long words. (This small list puts no split ahead of a one-word item; the
// benchmark's digests cover the real list.)
TEST_F(StressGuessSourceTest, GuessesAsFromTheWholeVerdict) {
  const char* const words[] = {
      "вада",   "иден",      "кит",      "китвода",      "водаи",       "тиден",   "Иден",   "ВАДА",
      "вода",   "ззззз",     "горедолу", "горе-долуу",   "(вада",       "ва|да",   "в",      "мояказа",
      "котка",  "вкотка",    "кота",     "найдобър",     "ден",         "щастиеи", "въвден", "казавода",
      "тикотка", "денвода", "моякота", "вътиден",
      "идениденидениденидениденидениденидениден", "тикиттикиттикиттикиттикиттикиттикиттикит",
  };
  install_stress_suggestion_source();
  for (const char* w : words) {
    const std::string word = cp(w);
    const std::string whole = whole_verdict(word);
    std::string shortened;
    stress_guess_suggestions(word.c_str(), shortened);
    EXPECT_EQ(guess_stress_from_suggestion(word.c_str()), guess_stress_from_suggestion_text(word.c_str(), whole.c_str()))
        << w << "\n whole: " << u8(whole) << "\n shortened: " << u8(shortened);
    // The shortened verdict is never longer than the whole one.
    EXPECT_LE(shortened.size(), whole.size()) << w;
  }
}

TEST_F(StressGuessSourceTest, TheVerdictEndsAfterTheFirstOneWordItemForTheGuessOnly) {
  const std::string word = cp("въвден");
  const std::string whole = whole_verdict(word);
  std::string shortened;
  stress_guess_suggestions(word.c_str(), shortened);
  EXPECT_EQ(u8(whole), " -> въведен | във ден");
  EXPECT_EQ(u8(shortened), " -> въведен");
  EXPECT_FALSE(verdicts_to_first_word);
  // The plain spelling verdict right after is whole again.
  EXPECT_EQ(whole_verdict(word), whole);
}

// Inside a memo of suggestions the guess's shortened list is not kept: the
// spelling that asks the same word next gets the whole list.
TEST_F(StressGuessSourceTest, AShortenedListIsNotRemembered) {
  const std::string word = cp("въвден");
  const SuggestionMemo memo;
  std::string shortened;
  stress_guess_suggestions(word.c_str(), shortened);
  EXPECT_EQ(u8(shortened), " -> въведен");
  EXPECT_EQ(u8(whole_verdict(word)), " -> въведен | във ден");
  // A whole list remembered serves the guess as it is.
  stress_guess_suggestions(word.c_str(), shortened);
  EXPECT_EQ(u8(shortened), " -> въведен | във ден");
}

// Without a key filter (a small list) every place may split the word: a
// long word's splits could take more than the verdict's room ahead of the
// item, so its list is made whole.
TEST_F(StressGuessSourceTest, AWordWhoseSplitsCouldFillTheRoomGetsTheWholeList) {
  const std::string word = cp("електричествои");
  std::string shortened;
  stress_guess_suggestions(word.c_str(), shortened);
  EXPECT_EQ(u8(shortened), " -> електричество | електричество и");
  EXPECT_EQ(shortened, whole_verdict(word));
}

}  // namespace
}  // namespace wb
