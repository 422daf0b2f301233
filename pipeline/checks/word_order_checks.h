// Word-order checks of the punctuation block: a preposition before a
// verb, "да" before a word that is not a verb, a verb before "е",
// suspicious clitic sequences and imperatives, two prepositions in a row,
// and "не" before a definite noun. The list b_bulgarian_comma1 serves as
// the list of prepositions. All run only with the Bulgarian word forms
// (LOAD_BG).
#pragma once

#include "pipeline/checks/punctuation_block.h"

namespace wb::word_order {

void preposition_before_verb(PunctuationPass& p);
void da_before_non_verb(PunctuationPass& p);
void verb_before_e(PunctuationPass& p);
void suspicious_expressions(PunctuationPass& p);
void adjacent_prepositions(PunctuationPass& p);
void ne_before_definite_noun(PunctuationPass& p);

}  // namespace wb::word_order
