// Short word pieces that are never taken as the second part of a split
// word or compound (the spelling suggestions, the compound stress and the
// paradigm printer read them).
#pragma once

namespace wb {

// Sorted without regard to case by init_fixed_splitting (the look-up calls
// it on first use). 285 entries; two pieces stand twice.
extern const char* gl_fixed_splitting[];
extern const int gl_fixed_splitting_ct;
void init_fixed_splitting();
// 1 when the piece is in gl_fixed_splitting (case ignored), else 0.
int in_fixed_splitting(const char* piece);

}  // namespace wb
