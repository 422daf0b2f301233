// Two passes over a whole token table: the words of the text into a
// counting set, and the passages that occur twice into a result file.
#pragma once

#include <vector>

#include "foundation/token_bounds.h"

namespace wb {

// G4 slots the word counts go to.
inline constexpr int kBgTextWordsSlot = 1;   // the Bulgarian text window's table
inline constexpr int kTextWordsSlot = 2;     // any other table
inline constexpr int kBgTextScoredSlot = 4;  // the Bulgarian text window, scored

// Every word of [first, last) counted in G4 slot 1 (the Bulgarian text
// window's table) or 2, repeated words merged without regard to case, the
// set sorted by text without regard to case. While runs share a suggestion
// memo, the words of each slot's last table are kept and only those an
// edit changed are counted again.
void export_sorted_tokens_and_spaces(const TextToken* first, const TextToken* last);
// Drops the kept words and separators (the library's reset).
void reset_kept_word_counts();
// Tests: the words and separators counted again from kept counts so far.
uint64_t kept_words_recounted();

// Every separator of [first, last) counted in G4 `slot` (digits alone
// too), merged without regard to case, the set in the order
// FinishGmakeCase4 gives; kept between runs as the words are.
void count_separators(const TextToken* first, const TextToken* last, int slot);

// Passages that occur twice, written to the "_REPEATED" result file; ends
// with a box naming the file.
void export_duplicate_strings(const TextToken* first, const TextToken* last);

// One repeated passage: token indexes from first of both runs and the
// number of tokens.
struct RepeatedPassage {
  long first_start, second_start, count;
  bool joined;  // starts two tokens after the previous passage ended
};
// The passages export_duplicate_strings reports, with a step (below 1
// counts as 1) and the length a passage must exceed.
std::vector<RepeatedPassage> find_repeated_passages(const TextToken* first, const TextToken* last,
                                                    int step, int longer_than);

}  // namespace wb
