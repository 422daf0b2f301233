// The compiled-in word tables against every statement made about them.
#include <gtest/gtest.h>

#include <algorithm>

#include "corpus/fixed_words.h"
#include "text/cp1251.h"

namespace wb {
namespace {

// Checks the compiled-in word tables through fixed_list, in_fixed, fixed_pairs and find_fixed. One
// test pins the size of the listed tables and their order without regard to case; the others look
// words up. Cyrillic words go through cp1251::from_utf8 first, because the source is UTF-8 and the
// look-ups work on CP1251 bytes. The tests share no state and can run in any order.
TEST(FixedWords, CountsAndOrder) {
  const struct {
    FixedList list;
    size_t count;
  } kCounts[] = {{FixedList::kFixed01, 15},  {FixedList::kFixed02, 51},  {FixedList::kFixed03, 19},
                 {FixedList::kFixed04, 8},   {FixedList::kFixed05, 9},   {FixedList::kFixed06a, 104},
                 {FixedList::kFixed06b, 3},  {FixedList::kFixed07, 150}, {FixedList::kFixed08, 12},
                 {FixedList::kFixedSum, 42}, {FixedList::kFixedBuda, 55},
                 {FixedList::kSumBudaFixed06, 172}};
  for (const auto& c : kCounts) {
    SCOPED_TRACE(int(c.list));
    auto v = fixed_list(c.list);
    EXPECT_EQ(v.size(), c.count);
    // Equal neighbours pass is_sorted, so this proves the order but not that the entries are
    // unique.
    EXPECT_TRUE(std::is_sorted(v.begin(), v.end(),
                               [](auto a, auto b) { return cp1251::icmp(a, b) < 0; }));
  }
  EXPECT_EQ(fixed_pairs(FixedPairs::kForcedBg).size(), 12u);
  EXPECT_EQ(fixed_pairs(FixedPairs::kPreferredLemma).size(), 32u);
}

TEST(FixedWords, NeverCountedHoldsTheVerbFormsButNotTheStressedOnes) {
  using L = FixedList;
  // Near-identical words are deliberate: with three е the word is in kSumBudaFixed06, with four it
  // is not. "бил`а" is in both kFixedSum and kFixedBuda yet not in kSumBudaFixed06, so that list
  // is no plain union of the two.
  const struct {
    const char* word;
    L list;
    bool in;
  } kCases[] = {
      {"стеее", L::kSumBudaFixed06, true},   {"стееее", L::kSumBudaFixed06, false},
      {"стееее", L::kFixedSum, true},        {"бил`а", L::kFixedSum, true},
      {"бил`а", L::kFixedBuda, true},        {"бил`а", L::kSumBudaFixed06, false},
      {"бидещите", L::kSumBudaFixed06, true}, {"имайки", L::kSumBudaFixed06, true},
      {"ИМАМ", L::kSumBudaFixed06, true},    {"котка", L::kSumBudaFixed06, false},
      {"Калифорния", L::kFixed03, true},     {"калифорния", L::kFixed03, true},
      {"Who's", L::kFixed05, true},          {"john's", L::kFixed05, false},
      {"mayn", L::kFixed07, true},           {"file", L::kFixed07, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(in_fixed(c.list, cp1251::from_utf8(c.word).c_str()), c.in);
  }
}

TEST(FixedWords, PairsAreFoundWithoutRegardToCase) {
  const FixedPair* p = find_fixed(FixedPairs::kPreferredLemma, cp1251::from_utf8("ВАН").c_str());
  // ASSERT rather than EXPECT: a failed look-up must end the test before p->value is read through
  // null.
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(cp1251::to_utf8(p->value), "вана");
  p = find_fixed(FixedPairs::kForcedBg, cp1251::from_utf8("Питайте").c_str());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(cp1251::to_utf8(p->value), "питам");
  EXPECT_EQ(find_fixed(FixedPairs::kForcedBg, "x"), nullptr);
}

}  // namespace
}  // namespace wb
