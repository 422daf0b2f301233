// A word filter of the developer tools: is the Bulgarian word among the
// n most frequent?
#pragma once

namespace wb {

// 0 for a comparative or superlative ("по-", "най-" before an adjective,
// adverb or participle). A word of b_bulgarian passes when its rank (the
// value) is at most n; else a word of b_bulgarian_corpus when its rank is
// below n. An entry without a value passes; a word in neither list fails.
int is_rank_below(const char* word, unsigned n);

}  // namespace wb
