// Comparators of the word lists. Every order used for sorting is a strict
// weak order; case-insensitive means cp1251::icmp (bytes folded to lower
// case, compared unsigned).
#pragma once

#include "foundation/word_pair.h"

namespace wb {

// Two key texts without regard to case (<0, 0, >0).
int cmp_key(const char* a, const char* b);

// Two pairs: by key without regard to case; equal keys by value without
// regard to case when both have one. A pair without a value sorts before
// a pair with one under the same key, so the order stays strict weak.
int cmp_alpha2(const WordPair& a, const WordPair& b);

// The same for qsort/bsearch-style callers.
int cmp_alpha2_void(const void* a, const void* b);

// cmp_alpha2 as a "less" for std::sort and friends.
struct LessAlpha2 {
  bool operator()(const WordPair& a, const WordPair& b) const { return cmp_alpha2(a, b) < 0; }
};

}  // namespace wb
