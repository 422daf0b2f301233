#include "spelling/stress_guess_source.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace wb
