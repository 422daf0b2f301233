// Agreement of an adjective (or past passive participle) with the noun
// after it: a pair whose gender or number does not match, or two definite
// forms in a row, is printed as a finding. Pairs that do not agree but are
// right in context (counted forms after numerals, adverbs that look like
// adjectives, fixed phrases, verbs) are left out by an ordered set of
// exceptions; most of the check is that set.
#pragma once

#include "pipeline/checks/punctuation_block.h"

namespace wb::agreement {

// FIND_CONCORD and LOAD_BG.
bool agreement_on(const PunctuationPass&);

// The pairs "adjective noun -> no suggestions" under the heading
// "потенциално несъгласувани прилагателно и съществително"; nothing is
// marked in the source pane.
void adjective_noun(PunctuationPass& p);

}  // namespace wb::agreement
