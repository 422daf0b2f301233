// Frequency figures of words and the hard-word tests: one binary search
// (case ignored) in one list of the word-list store, then a fixed rule for a
// missing word or a missing value. Numbers are read from the value texts as
// atoi reads them (held at the ends of the 32-bit range).
#pragma once

#include <cstddef>

#include "foundation/list_tables.h"
#include "foundation/word_pair.h"

namespace wb {

// Rows of the store these look-ups read.
namespace rank_rows {
inline constexpr int wl_english = 0;           // m_glob
inline constexpr int b_corpus = list_tables::b_list_row("b_corpus");
inline constexpr int b_bulgarian = list_tables::b_list_row("b_bulgarian");
inline constexpr int b_bulgarian_corpus = list_tables::b_list_row("b_bulgarian_corpus");
inline constexpr int hard = 632;               // c_glob, group 66
inline constexpr int hard3 = 634;              // c_glob, group 68
}  // namespace rank_rows

// Buffer sizes of the text results; longer texts are cut to fit.
inline constexpr size_t kRankTextSize = 32;
inline constexpr size_t kWordRankTextSize = 128;

// Results for an English word without a rank value / missing from wl_english.
inline constexpr int kRankNoValue = 500000;
inline constexpr int kRankAbsent = 600000;

// English rank text from wl_english into out (kRankTextSize bytes): the
// value, "(rare, no rank)" without one, "(-en)" for an absent word.
void GetRank(const char* key, char* out);
// The value's number, kRankNoValue without one, kRankAbsent when absent.
int GetRankInt(const char* key);
// From b_corpus: the number after the last blank of the value (kRankNoValue
// when the value has no blank or there is no value), kRankAbsent when the
// word or the list is missing.
int GetCorpusRankInt(const char* key);

// Bulgarian frequency on one scale, larger is more frequent: corpus counts
// of b_bulgarian_corpus as they are, ranks of b_bulgarian as 5000 - rank.
//
// out (kRankTextSize bytes) is emptied first; 0 at once when
// b_bulgarian_corpus is empty; the corpus count ("1" without a value), else
// 5000 - the b_bulgarian rank when that has a value; 1 when written, else 0.
int rank5000(const char* key, char* out);
// Only the corpus half of rank5000.
int rank5000corpus(const char* key, char* out);
// "<key> <count> (корпус)" into out (kWordRankTextSize bytes), count 1 for
// an entry without a value; 0 with an empty out when the corpus lacks it.
int word_plus_rank_from_corpus(const char* key, char* out);
// Corpus count (1 without a value); else 5000 - the b_bulgarian rank (0
// without a value); else -1.
int rank5000Int(const char* key);

// The pair of the key in the translation set hard / hard3; null when absent.
const WordPair* is_in_hard(const char* key);
const WordPair* is_in_hard3(const char* key);

}  // namespace wb
