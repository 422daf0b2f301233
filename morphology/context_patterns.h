// Token-context patterns: separator classes, the pattern matchers iz1, iz2,
// iz3 over the token tables, and the imperative-context rule.
//
// A pattern is a 1251 text of positions separated by blanks and commas; a
// position lists alternatives separated by '|'. Position 1 is tested on the
// given token, position 2 on the next one, and so on. An alternative equals
// the token's word without regard to case, or is "XXX" (capitals only),
// which matches any word, the empty one included. Between the words of a
// pattern only separators that white_only_plus accepts may stand.
//
//   iz1  the separator before the first word must pass too
//   iz2  only the separators between the pattern's words count
//   iz3  the separator after the last word must pass too
//
// A token outside the dictionary, subtitle and main tables (or null) never
// matches. Malformed patterns are reported in error boxes and matched as
// they are.
#pragma once

#include "foundation/token_bounds.h"

namespace wb {

inline constexpr int kPatternMax = 511;  // longer patterns are cut (with a box)

// Separator classes (1251 texts; null counts as empty).
int white_only(const char* s);        // not empty, only ascii_space / ascii_nl
int white_only_plus(const char* s);   // white_only, or a space and a lone opening mark, or a
                                      // lone closing mark and a space
int white_comma_only(const char* s);  // only blanks, line ends and commas (empty too)
int has_nl(const char* s);            // holds a line end
int strict_quote(const char* s);      // space + opening quote, or closing quote + space

int iz1(const TextToken* token, const char* pattern);
int iz2(const TextToken* token, const char* pattern);
int iz3(const TextToken* token, const char* pattern);

// 1 when the context of the token rules out reading its word as an
// imperative (the rule groups are in context_patterns.cpp).
int forbidden_imperative(const TextToken* token);

}  // namespace wb
