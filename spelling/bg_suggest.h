// Bulgarian suggestions: candidate words made by a fixed series of edits of
// one word, kept when a chosen word list knows them, scored, sorted and
// written into the suggestion results (suggestion_results.h).
//
// List argument: 11 searches b_bulgarian (and the word-form dictionary
// while gl_fg_bulg_cut is set), 12 b_bulgarian_corpus, 0 the words of the
// analysed text (the single counting set, sorted by bytes, compared with
// case). Inside a suggestion memo the results are kept per word, on the
// text's list with the list's words the steps could find: a change of the
// text away from them keeps them. Scores are frequency ranks on list 11
// (small first) and counts elsewhere (large first); some edits force a
// score.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/list_tables.h"
#include "foundation/word_pair.h"
#include "stress/splitting_table.h"

namespace wb {

// Longest word that gets suggestions.
inline constexpr int kBgSuggestMaxWord = 63;
// Working limits of one call; a full store stops adding candidates.
inline constexpr int kBgCandidateMax = 1280;
inline constexpr int kBgCandidatePool = 16384;

namespace bg_list {
inline constexpr int text = 0;
inline constexpr int b_bulgarian = list_tables::b_list_row("b_bulgarian");
inline constexpr int b_bulgarian_corpus = list_tables::b_list_row("b_bulgarian_corpus");
}  // namespace bg_list

// Stands in for the list entry of a candidate found in the counting set of
// the text (list 0): value "5000".
extern const WordPair gl_enrank_one;
// Stands in for the list entry of a candidate that only the word-form
// dictionary holds (list 11): it scores after every word of the list, the
// unranked ones too, since a generated form is no evidence of use.
inline constexpr int kFormOnlyScore = 500001;
extern const WordPair gl_form_only_rank;

// Built-in short word pieces (stress/splitting_table.h): a split whose
// second part is one of them goes last.

// Suggestions for `word` (Windows-1251, NUL-terminated) from list `list`;
// `flag` is passed by callers and has no effect. The word is not changed.
// The outcome is spelling_sh / spelling_long / gl_suggest_ct.
void spellcheck_bg(int list, char* word, uint8_t flag);

// spellcheck_bg for a caller that reads only the list's first one-word
// item (no blank, bar or bracket) and shows the list where it may take
// `shown_room` bytes: the results may end after that item and lack the
// two-word splits, where that cannot change the item; else they are the
// whole list. Not remembered by the suggestion memo.
void spellcheck_bg_to_first_word(int list, char* word, size_t shown_room);

// For a caller that asks the text's list (list 0) for many words while the
// counting set stays as it is: while one lives, the known test reads a hash
// set of the set's words, made at its start, where it would search the set
// for every candidate. A set that moves or changes its size meanwhile is
// searched again; one made anew in its place is not seen. With
// `each_word_once` the caller asks no word twice, so its results are not
// kept in a suggestion memo (their key alone reads the whole set). Scopes
// nest; the innermost one serves.
class TextListScope {
 public:
  explicit TextListScope(bool each_word_once);
  ~TextListScope();
  TextListScope(const TextListScope&) = delete;
  TextListScope& operator=(const TextListScope&) = delete;
};

// The deep pass's similarity test of a list key against a word (both
// 1251): 1 when the key is accepted as an "EXTRA" candidate.
int bg_deep_match(std::string_view word, std::string_view key);

}  // namespace wb
