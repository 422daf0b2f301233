// Two nouns in a row without punctuation between them: often a missing
// comma or hyphen, though most such pairs are right. Known compounds,
// names, titles, times, measures and containers are passed over, and so
// are pairs that a word before them shows to be correct.
#pragma once

#include "pipeline/checks/punctuation_block.h"

namespace wb::nouns {

// FIND_TWO_NOUNS and LOAD_BG.
bool consecutive_nouns_on(const PunctuationPass&);
// Prints each pair "p w" with " -> p, w | p-w" (red); marks nothing in
// the source pane.
void consecutive_nouns(PunctuationPass& p);

}  // namespace wb::nouns
