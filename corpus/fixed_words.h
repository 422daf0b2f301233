// The compiled-in word tables of the corpus code. Each is sorted once,
// without regard to case (pairs by key, equal keys by value), on first use;
// every look-up is a case-insensitive binary search.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace wb {

struct FixedPair {
  std::string_view key;
  std::string_view value;
};

enum class FixedList : int {
  kFixed01,          // 15 very common words (match weights)
  kFixed02,          // 51 common words (match weights)
  kFixed03,          // 19 nouns contributed as they stand
  kFixed04,          // 8 personal pronouns (match weights)
  kFixed05,          // 9 English contractions that are no possessives
  kFixed06a,         // 104 frequent lemmas kept out of the orphan lists
  kFixed06b,         // 3 lemmas always kept out of them
  kFixed07,          // 150 English words never used as neighbours
  kFixed08,          // 12 pronoun forms kept out of the orphan lists
  kFixedSum,         // 42 forms of "съм"
  kFixedBuda,        // 55 forms of "бъда"
  kSumBudaFixed06,   // 172 words that never count as a translation
};
inline constexpr int kFixedListCount = 12;

enum class FixedPairs : int {
  kForcedBg,         // 12 {form, text to contribute}
  kPreferredLemma,   // 32 {lemma offered, lemma preferred}
};

// The table in its sorted order (1251 texts).
std::span<const std::string_view> fixed_list(FixedList list);
std::span<const FixedPair> fixed_pairs(FixedPairs list);

// Case-insensitive membership.
bool in_fixed(FixedList list, const char* word);
// The first pair whose key equals the word without regard to case; null
// when none.
const FixedPair* find_fixed(FixedPairs list, const char* word);

}  // namespace wb
