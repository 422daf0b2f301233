// Tests on token separators (direct speech, quotations), two word tests of
// the clause stress rules, and counters over the token table of a pane.
//
// Texts are NUL-terminated Windows-1251; a null text counts as empty. All of
// them only read. The counters walk the dictionary table (sen_floor up to
// sen_nd) for the dictionary window's entry fields hAddReShort and
// hAddReShortCopy, else the main table (sen_floorR up to sen_ndR); the pane
// is only compared, never read. A table that does not exist counts 0.
#pragma once

#include "base/handle_types.h"

namespace wb {

// Direct speech begins: a separator of more than 2 bytes whose first em
// dash (0x97) is preceded by a tab or a line break and followed by a blank
// (0x20 or 0xA0).
int has_priaka_rech(const char* separator);
// A line break that is no start of direct speech.
int has_nl_no_priaka_rech(const char* separator);
// Opens a quotation: 0x84 or 0xAB without 0x93 or 0xBB; without any of
// them, a straight quote (which therefore both opens and closes).
int kavichki_start(const char* separator);
// Closes a quotation: the mirror of kavichki_start.
int kavichki_end(const char* separator);

// "преди" and "ми" (any case) look like verb forms but are none.
int is_fake_verb(const char* word);
// An adjective-like ending: more than 4 bytes ending in one of the
// two-letter endings, or more than 5 ending in one of the three-letter ones.
int is_unknown_adj(const char* word);

// Tokens whose word equals `word` (case ignored) and whose separator has
// the mark as its last byte but one (the last is normally the blank).
int count_comma_plus_word(Pane pane, const char* word);
int count_mdash_plus_word(Pane pane, const char* word);
int count_puncchar_plus_word(Pane pane, const char* word, char c);
int count_punct_plus_word(Pane pane, const char* word);  // one of . ! ? ; :

// Neighbouring tokens A, B whose separator between them holds only blanks
// (0x20) and CR (an empty one too): previous + word, case ignored or exact,
// and word + next, exact.
int get_previous_word_ct(Pane pane, const char* word, const char* previous);
int get_previous_word_ct_CASE(Pane pane, const char* word, const char* previous);
int get_next_word_ct_CASE(Pane pane, const char* word, const char* next);

}  // namespace wb
