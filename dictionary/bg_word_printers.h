// What the spell checker and the corpus frequency list say of one Bulgarian
// word (Windows-1251), appended in colour at the end of an information
// pane: its verdict and suggestions (with each single-word suggestion's
// analysis for the info window's lower pane), the similar words, and how
// the word and its relatives occur in b_bulgarian_corpus. The stress line
// of the word is print_stress_setname (print_stress_setname.h).
#pragma once

#include <cstdint>
#include <string>

#include "platform/rich_pane.h"
#include "base/handle_types.h"

namespace wb {

using platform::COLORREF;

// The colour of a Bulgarian word's heading: 0xFF3800 for a word of
// b_bulgarian while ALLWAYS_SUGGEST is on, 0xFF55FF for a capital first
// letter, else 0x2A00FF.
COLORREF bg_word_heading_colour(const char* word);

// The verdict line "word -> a | b ..." with the corpus count (and, in
// maintainer mode, a stressed guess); for the lower info pane (or in
// maintainer mode) each single-word suggestion's analysis line follows.
// 0 for an empty word and for a word needing no suggestions (known, risky,
// synonym, dialect) unless ALLWAYS_SUGGEST is on; else 1.
int print_suggestions_for_one_word(Pane pane, const char* word);

// "близки думи:" and the suggestions, always offered and without stress
// mode; both switches are put back afterwards.
void Blizki_dumi(Pane pane, const char* word);

// For the lower info pane (or in maintainer mode): the word's corpus line
// or "(липсва в корпуса)", the forms of its paradigms and of other
// paradigms that the corpus holds, the close words and the alphabetical
// neighbours. 0 when b_bulgarian_corpus is empty or the key is empty; else
// 1 (also when the pane is another and nothing was printed).
int print_suggestions_for_corpus_word(Pane pane, const char* key);

// The corpus line of a key: "key count [(БЕЗ) stress variants]" (count 1
// for an entry without a value; the variants only in stress mode). Appended
// with a line break; the key coloured `key_colour`, the rest grey (lighter
// for a word with Bulgarian examples, b_bulgarian_rtf).
void print_corpus_line(Pane pane, const char* key, const char* count, COLORREF key_colour);

}  // namespace wb
