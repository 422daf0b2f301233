// Membership of a Bulgarian word in a finished translation-form set
// (translation_forms.h), and the two scans built on it: colouring the
// renderings of a neighbouring English word in a pane, and collecting the
// lemmas no English word of a sentence accounts for.
//
// Texts are Windows-1251. Nothing here changes a set it reads.
#pragma once

#include <cstdint>

#include "base/handle_types.h"
#include "foundation/gmake.h"

namespace wb {

// The entry of set `slot` that the word matched, or null: the word itself,
// its forced text, the lemma or form a builder stores for its noun,
// adjective, adverb or verb reading, else its first lemma. With `prefix`
// set and a word over 2 bytes, the first entry that begins with the word
// (or a 3-character entry that begins the word) matches first.
TokenCounter* check_in_G4_X(const char* word, uint8_t prefix, int slot);

// Case-insensitive search of a finished set; null when absent or the slot
// does not exist.
TokenCounter* find_in_set(int slot, const char* text);

// Colours in `pane` the Cyrillic words of `text` that set `slot` holds and
// that may count as renderings. `text` lies inside a buffer that the caller
// appended to the pane at position `offset` (one position per byte) and
// that starts at `buffer_start`. forward 1: green, first letter underlined;
// forward 0: dark green, last letter underlined. 1 when a word was
// coloured; nothing with RTF_NEIGHBOR 0.
int color_cyrillic_from_array(Pane pane, const char* text, const char* buffer_start, long offset,
                              int slot, uint8_t forward);

// For every word of the Bulgarian text whose lemmas the reference set
// does not hold, adds its (preferred) lemma to the target set. The
// reference set must be finished; the target is not finished here.
void accrue_missing_bg_lemmas_from_string_to_G4(const char* text, int target, int reference);

}  // namespace wb
