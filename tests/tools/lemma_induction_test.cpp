#include "tools/start_folder/lemma_induction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "text/cp1251.h"
#include "tests/tools/start_fixture.h"

namespace wb::start_folder {
namespace {

std::vector<std::string> to_1251(const std::vector<std::string>& utf8) {
  std::vector<std::string> out;
  for (const std::string& w : utf8) out.push_back(cp1251::from_utf8(w));
  return out;
}

std::string as_utf8(const InductionResult& r) {
  return cp1251::to_utf8(lemma_lines(r.lemmas));
}

// The traditional classes of common words: nouns of each gender, an
// adjective, an imperfective and a perfective verb of one class, and a
// homograph (the noun чета beside the verb). Forms of a better lemma make
// no lemma of their own (нова, ново, нови, чел, четен), and кон has too few
// forms to be placed.
TEST(LemmaInduction, CommonWordsGetTheirClasses) {
  InductionResult r = induce_lemmas(to_1251(fixture::common_words()));
  EXPECT_EQ(as_utf8(r),
            "град 1\n"
            "дочета 145da\n"
            "жена 41a\n"
            "нов 76\n"
            "пиша 159az\n"
            "село 54\n"
            "чета 41\n"
            "чета 145az\n");
}

TEST(LemmaInduction, ResultDoesNotDependOnInputOrderOrDuplicates) {
  std::vector<std::string> words = to_1251(fixture::common_words());
  const std::string first = lemma_lines(induce_lemmas(words).lemmas);
  std::mt19937 rng(7);
  std::shuffle(words.begin(), words.end(), rng);
  words.push_back(words.front());
  EXPECT_EQ(lemma_lines(induce_lemmas(words).lemmas), first);
}

// Counts: every distinct word (folded) once; explained are the forms of
// the chosen lemmas that the list holds.
TEST(LemmaInduction, CountsWordsAndExplainedForms) {
  std::vector<std::string> words = to_1251({"град", "града", "градът", "градове", "градовете",
                                            "Град", "и", "кон"});
  InductionResult r = induce_lemmas(words);
  EXPECT_EQ(as_utf8(r), "град 1\n");
  EXPECT_EQ(r.words, 7);
  EXPECT_EQ(r.explained, 5);
  ASSERT_EQ(r.lemmas.size(), 1u);
  EXPECT_EQ(r.lemmas[0].found, 5);
  EXPECT_EQ(r.lemmas[0].forms, 5);
}

// The fit threshold and the narrowest fitting class: with its plural
// missing, a noun fits the class without a plural; with most forms
// missing it fits none; a word with a capital is no lemma.
TEST(LemmaInduction, ThresholdsDecideTheFit) {
  struct Case {
    std::vector<std::string> words;
    InductionOptions options;
    std::string expected;
  };
  const Case cases[] = {
      {{"жена", "жената", "жени", "жените"}, {}, "жена 41\n"},
      {{"жена", "жената"}, {}, "жена 42\n"},
      {{"град", "града", "градове"}, {}, ""},
      {{"град", "града", "градове"}, {0.6, 2, 2}, "град 1\n"},
      {{"жена", "жената", "жени", "жените"}, {0.85, 2, 5}, ""},  // too few new forms
      {{"Жена", "Жената"}, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected + " from " + std::to_string(c.words.size()) + " words");
    EXPECT_EQ(as_utf8(induce_lemmas(to_1251(c.words), c.options)), c.expected);
  }
}

TEST(LemmaInduction, EmptyListGivesNothing) {
  InductionResult r = induce_lemmas({});
  EXPECT_TRUE(r.lemmas.empty());
  EXPECT_EQ(r.words, 0);
  EXPECT_EQ(lemma_lines(r.lemmas), "");
}

}  // namespace
}  // namespace wb::start_folder
