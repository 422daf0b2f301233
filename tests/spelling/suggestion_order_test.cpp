#include "spelling/suggestion_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/cp1251.h"

namespace wb {
namespace {

TEST(SuggestionOrder, EditDistance) {
  struct Case {
    const char* a;
    const char* b;
    int edits;
  } cases[] = {
      {"", "", 0},          {"", "abc", 3},         {"house", "House", 0},   {"hous", "house", 1},
      {"hosue", "house", 1}, {"hoise", "house", 1}, {"inthe", "in the", 1},  {"bosnu", "bonus", 2},
      {"ab", "ba", 1},      {"abc", "ca", 3},       {"kitten", "sitting", 3},
      {"въвден", "във ден", 1}, {"ВЪВДЕН", "въведен", 1},  // case folds in Windows-1251 too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    const std::string a = cp1251::from_utf8(c.a), b = cp1251::from_utf8(c.b);
    EXPECT_EQ(edit_distance(a, b), c.edits);
    EXPECT_EQ(edit_distance(b, a), c.edits);
  }
  // Texts longer than the table's room on the stack.
  const std::string run(150, 'a');
  EXPECT_EQ(edit_distance(run + "xy", run + "YX"), 1);
  EXPECT_EQ(edit_distance(run, ""), 150);
  EXPECT_EQ(edit_distance("ab", run), 149);
  EXPECT_EQ(edit_distance(run + "b" + run, run + run), 1);
}

TEST(SuggestionOrder, SlipWeights) {
  struct Case {
    const char* typed;
    const char* intended;
    double weight;
  } cases[] = {
      {"hous", "house", kLeftOut},        {"ouse", "house", kLeftOut},
      {"hosue", "house", kSwapped},       {"ohuse", "house", kSwapped},
      {"hoise", "house", kNeighbourKey},  {"Hpuse", "house", kNeighbourKey},  // case ignored
      {"hokse", "house", kOtherSlip},     // k is no neighbour of u
      {"houuse", "house", kStruckTwice},  {"hoiuse", "house", kStruckTwice},
      {"housep", "house", kOtherSlip},    // p is no neighbour of e
      {"housee", "house", kStruckTwice},  {"xhouse", "house", kOtherSlip},
      {"hsoue", "house", kOtherSlip},     // two edits
      {"house", "house", kOtherSlip},     {"e-mail", "email", kOtherSlip},
      {"email", "e-mail", kLeftOut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " for " + c.intended);
    EXPECT_EQ(slip_weight(c.typed, c.intended), c.weight);
  }
  EXPECT_TRUE(neighbour_keys('g', 'h'));
  EXPECT_TRUE(neighbour_keys('Q', 'a'));
  EXPECT_FALSE(neighbour_keys('q', 'p'));
  EXPECT_FALSE(neighbour_keys('-', 'a'));
}

TEST(SuggestionOrder, SplitsGoAfterRankedWordsOfNoMoreEdits) {
  using Items = std::vector<SplitOrderItem>;
  struct Case {
    const char* what;
    Items items;
    std::vector<size_t> order;
  } cases[] = {
      {"no split: the order stands", {{false, true, 1}, {false, false, 1}}, {0, 1}},
      {"a ranked word of the same edits goes first", {{true, false, 1}, {false, true, 1}}, {1, 0}},
      {"past every such word, not past an unranked one behind them",
       {{true, false, 1}, {false, true, 1}, {false, false, 1}, {false, true, 1}, {false, false, 1}},
       {1, 2, 3, 0, 4}},
      {"an unranked word keeps the score order", {{true, false, 1}, {false, false, 1}}, {0, 1}},
      {"a word of more edits keeps the score order", {{true, false, 1}, {false, true, 2}}, {0, 1}},
      {"a word already before the split stays", {{false, true, 1}, {true, false, 1}}, {0, 1}},
      {"splits keep their order", {{true, false, 1}, {true, false, 1}, {false, true, 1}}, {2, 0, 1}},
      {"a split of more edits passes words of fewer",
       {{true, false, 3}, {true, false, 1}, {false, true, 2}}, {1, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(splits_after_ranked_words(c.items), c.order);
  }
}

TEST(SuggestionOrder, CandidateWords) {
  EXPECT_EQ(candidate_words("in the (split, 5 & 7)"), "in the");
  EXPECT_EQ(candidate_words("cat (FALSE POS) (drop last s 4)"), "cat");
  EXPECT_EQ(candidate_words("happy (FALSE POS, prefix un + happy)"), "happy");
  EXPECT_EQ(candidate_words("word"), "word");
}

}  // namespace
}  // namespace wb
