// Whether the words before a token of the main table settle its stress:
// after да or ще (with не and clitics between), or after a conjunction,
// question word, pronoun or adverb with a clitic. Read-only; a token
// outside the main table, or its first token, gives 0.
#pragma once

#include "foundation/token_bounds.h"

namespace wb {

// 1 when да / ще stands one to four joined words back and the word is one
// whose stress that context decides; "макар да ..." does not count (but
// "макар ще" and "макар за да" do).
int stress_after_da(const TextToken* token);
// The same context without the "макар" rules: the distance back to the
// particle (1-4), or 0.
int stress_after_da_NO_CHECK(const TextToken* token);
// 1 when the word is a form of b_str_verb_unique after a conjunction,
// relative or question word, personal pronoun or adverb followed by a
// clitic, or after "насмалко не".
int stress_verb_after_phrase(const TextToken* token);

}  // namespace wb
