// Match weights against the worked examples.
#include <gtest/gtest.h>

#include "corpus/match_weights.h"
#include "tests/corpus/corpus_fixture.h"

namespace wb::corpustest {
namespace {

class MatchWeights : public CorpusWorld {
 protected:
  void SetUp() override {
    CorpusWorld::SetUp();
    lemmas("котка 41\n");
    word_list("b_bulgarian", {{"аз", "3"}, {"вода", "4999"}, {"дом", "4100"}, {"и", "4999"},
                              {"кораб", "abc"}, {"нещо", std::nullopt}, {"път", "0"}});
    load();
  }
  // Set 1 holds the text's words with their counts.
  void text_words(std::initializer_list<std::pair<const char*, uint32_t>> words) {
    ResetGmake4(1);
    for (auto [w, n] : words)
      for (uint32_t i = 0; i < n; ++i) PutInG4(1, cp(w).c_str());
    FinishGmakeAlphaCase4(1);
  }
  double weight(const char* w) { return increase_match(cp(w).c_str()); }
};

TEST_F(MatchWeights, ByOccurrencesOfTheLemma) {
  text_words({{"котка", 2}, {"котки", 2}, {"котките", 1}, {"мишка", 1}});
  const struct {
    long tokens;
    const char* word;
    double weight;
  } kCases[] = {
      {0, "мишка", 0.1},         // no text: every word 0.1
      {100, "мишка", 1.0},       // once in 100 words
      {100, "котката", 0.1},     // the lemma's forms 5 times in 100 words
      {100000, "котка", 1.6},    // the same 5 in 100,000 words
      {100, "МИШКА", 1.0},       // an unknown word counts only itself, any case
      {100, "плъх", 1.9},        // not in the text at all
      {1000, "мишка", 1.1},      // r = 0.001: the 0.0008 row
      {2000, "мишка", 1.2},      // r = 0.0005: the 1/3000 row
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.word);
    gl_bg_text_token_ct = c.tokens;
    EXPECT_DOUBLE_EQ(weight(c.word), c.weight);
  }
}

TEST_F(MatchWeights, ByTheWordListValue) {
  const struct {
    const char* word;
    double weight;
  } kCases[] = {
      {"непознат", 2.5}, {"Непознат", 1.5}, {"нещо", 3.5}, {"и", 0.3},   {"аз", 0.5},
      {"вода", 3.4},     {"дом", 1.4},      {"път", 0.6},  {"кораб", 0.1},
  };
  for (const auto& c : kCases)
    EXPECT_DOUBLE_EQ(increase_match_alt(cp(c.word).c_str()), c.weight) << c.word;
}

}  // namespace
}  // namespace wb::corpustest
