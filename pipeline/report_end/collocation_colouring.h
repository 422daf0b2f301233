// Marks runs of consecutive English words of the analysed pane that form a
// known collocation: a key of a translation set, an English sentence of
// the sentence memories (chosen by the mark after the run) or a key of
// b_english_bulgarian. Only character formats change.
#pragma once

#include <cstdint>

#include "foundation/token_bounds.h"
#include "pipeline/run/text_run.h"
#include "platform/rich_pane.h"

namespace wb {

// Runs of n tokens of [first, last): a translation-set key is underlined
// (n = 2, with the blank between) or coloured word by word less each
// word's last letter, the first word in italics (n > 2); a sentence of the
// memories the same in bold; a key of b_english_bulgarian in bold. Nothing
// in the dictionary window's second entry field, nothing for fewer than n
// tokens.
void color_consecutive_words(int n, platform::COLORREF colour, const TextToken* first,
                             const TextToken* last, Pane pane);

// Stress mode: runs of n tokens of [first, last), from the end backwards,
// whose stress-concatenation key (position digit, then the words cut to 39
// bytes without stress marks, joined by "_") is in b_str_concat_NO: the
// run is underlined, or, for an entry marked by its context, coloured with
// its stressed letter shown. The colour argument is not used.
void color_consecutive_words_stress(int n, platform::COLORREF ignored, const TextToken* first,
                                    const TextToken* last, Pane pane);

// The collocation passes of a report run over its range: runs of 2 to 4
// words, and of 5 to 28 unless COLOR_COLLOCATIONS_UP_TO_LEN_4 is on; only
// with COLOR_COLLOCATIONS on.
void colour_collocations(TextRun& run);

}  // namespace wb
