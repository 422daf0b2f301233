// Comma checks of the punctuation block: a conjunction or relative word
// (alone, or the last word of a compound conjunction of two to four
// words) that follows a word without a comma, and a comma inside a
// compound conjunction ending in "че".
//
// Both are switched by FIND_COMMA. The missing-comma check reads the lists
// b_bulgarian_comma1 (words that may stand right before such a word inside
// its clause) and b_bulgarian_comma2 (the words a comma goes before); a
// missing list is an empty one, and the check then works from its fixed
// words alone. Findings mark the comma's place (the byte before the
// conjunction, underlined) and the conjunction in orange in the source pane.
#pragma once

#include <string_view>

#include "pipeline/checks/punctuation_block.h"

namespace wb {

// Words after which a comma before "че" is superfluous ("като, че").
extern const std::string_view gl_fixed_comma01[28];

}  // namespace wb

namespace wb::commas {

bool comma_on(const PunctuationPass&);  // FIND_COMMA

// "потенциално пропуснати запетаи (невинаги е вярно!)": four passes (one,
// two, three and four-word conjunctions) under one heading.
void missing_commas(PunctuationPass& p);
// "излишни запетаи в сложен съюз": three passes under one heading.
void superfluous_commas(PunctuationPass& p);

}  // namespace wb::commas
