// Unstressed clitics and short auxiliaries with their stuttered and
// drawn-out spellings (ви, ги-и-и, с-се, ще ...): the words that stay
// unstressed as the tail of a hyphenated word, and that a preceding "не"
// stresses in speech. The clause stress pass reads the same table.
#pragma once

#include <vector>

namespace wb {

// Text pointers sorted with cmp_simple (78 words).
extern std::vector<const char*> gl_fixed_without_stress_ne;
extern long gl_fixed_without_stress_ne_ct;

// (Re)builds the table; the look-up builds it on first use as well.
void init_fixed_without_stress_ne();
void reset_fixed_without_stress_ne();
// 1 when the word is in the table (whole word, without regard to case; a
// word with a mark matches only the entry with the same mark).
int is_in_fixed_without_stress_ne(const char* word);

}  // namespace wb
