/*
 * Checks what suggestions are ordered by: the number of edits between two texts, the weight of a
 * likely typing slip, and the rule that moves splits behind ranked words. Most cases are tables of
 * inputs and expected results. The edit distance is also compared with a plain full-table
 * calculation over 20000 random pairs, which guards any shortcut it takes.
 */
#include "spelling/suggestion_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "text/cp1251.h"

namespace wb {
namespace {

// Adding, dropping or replacing a letter costs one edit, and so does swapping two neighbours.
// Swapped letters cannot be edited again: "ca" to "abc" costs 3, though a swap and an insertion
// between the two letters would make 2.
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
  // Behind the 150 shared letters, "xy" and "YX" are one swap apart once case is folded.
  EXPECT_EQ(edit_distance(run + "xy", run + "YX"), 1);
  EXPECT_EQ(edit_distance(run, ""), 150);
  EXPECT_EQ(edit_distance("ab", run), 149);
  EXPECT_EQ(edit_distance(run + "b" + run, run + run), 1);
}

// The same as the whole table of every pair of short texts over a few
// letters (the shared ends it leaves out included).
TEST(SuggestionOrder, EditDistanceAsTheWholeTable) {
  // d[i][j] is the distance between the first i letters of a and the first j of b. The first row
  // and column compare with an empty text, so they hold plain lengths.
  const auto whole = [](const std::string& a, const std::string& b) {
    const size_t m = a.size(), n = b.size();
    std::vector<std::vector<int>> d(m + 1, std::vector<int>(n + 1));
    for (size_t i = 0; i <= m; ++i) d[i][0] = int(i);
    for (size_t j = 0; j <= n; ++j) d[0][j] = int(j);
    const auto low = [](char c) { return cp1251::to_lower(c); };
    for (size_t i = 1; i <= m; ++i)
      for (size_t j = 1; j <= n; ++j) {
        d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (low(a[i - 1]) != low(b[j - 1]))});
        // A swap reaches back two letters in both texts, so it needs i and j above 1.
        if (i > 1 && j > 1 && low(a[i - 1]) == low(b[j - 2]) && low(a[i - 2]) == low(b[j - 1]))
          d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    return d[m][n];
  };
  // The fixed seed gives the same pairs on each run, so a failure can be repeated.
  std::mt19937 rng(5);
  // Both A and the last two bytes add letters that differ only in case, so folding is tried in
  // Latin and in Cyrillic.
  const std::string letters = "abcA \xE0\xC0";
  for (int k = 0; k < 20000; ++k) {
    std::string a, b;
    for (size_t n = rng() % 8; n > 0; --n) a += letters[rng() % letters.size()];
    // b starts as a copy of a and gets at most two changes, which leaves many pairs with shared
    // ends.
    b = a;
    for (int e = int(rng() % 3); e > 0; --e) {
      // An empty b must skip the remainder, which would divide by zero.
      const size_t at = b.empty() ? 0 : rng() % b.size();
      switch (rng() % 4) {
        case 0: b.insert(at, 1, letters[rng() % letters.size()]); break;
        case 1: if (!b.empty()) b.erase(at, 1); break;
        case 2: if (!b.empty()) b[at] = letters[rng() % letters.size()]; break;
        default: if (at + 1 < b.size()) std::swap(b[at], b[at + 1]);
      }
    }
    if (k % 5 == 0) b = std::string(rng() % 6, 'a') + b;
    ASSERT_EQ(edit_distance(a, b), whole(a, b)) << a << " / " << b;
  }
}

// The order of the arguments matters: "email" for "e-mail" left a character out, while "e-mail"
// for "email" has one too many. An extra letter counts as struck twice if it repeats the letter
// beside it or is its neighbour on the keyboard, as the i in "hoiuse". Equal words and words two
// edits apart get the weight for other slips.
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

// An item reads as split, ranked, edits. In the last case the split of 3 edits passes the ranked
// word of 2, while the split of 1 stays ahead of it, giving 1, 2, 0.
TEST(SuggestionOrder, SplitsGoAfterRankedWordsOfNoMoreEdits) {
  using Items = std::vector<SplitOrderItem>;
  struct Case {
    const char* what;
    Items items;
    // Holds indexes into items in their new order, not the new place of each item.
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

// The text is cut at the first note along with the blank before it, so a second note goes too.
TEST(SuggestionOrder, CandidateWords) {
  EXPECT_EQ(candidate_words("in the (split, 5 & 7)"), "in the");
  EXPECT_EQ(candidate_words("cat (FALSE POS) (drop last s 4)"), "cat");
  EXPECT_EQ(candidate_words("happy (FALSE POS, prefix un + happy)"), "happy");
  EXPECT_EQ(candidate_words("word"), "word");
}

}  // namespace
}  // namespace wb
