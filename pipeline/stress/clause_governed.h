// Words governed by a preceding verb: a word of b_str_verb_forbidden takes
// its non-verb stress when the nearest verb of its clause (up to eleven
// words back) governs it with nothing between that starts a new predicate,
// or when a participle with an auxiliary before it does.
#pragma once

#include "pipeline/stress/clause_window.h"

namespace wb {

// Writes w.chosen (or leaves it empty).
void governed_by_verb(ClauseWindow& w);

}  // namespace wb
