// Verb-form stress and the stress-ambiguity tests: small questions the
// clause stress pass, the word pass and speech ask about a word before
// they commit to a stress or a spoken spelling.
//
// Words are Windows-1251; outputs are caller buffers of 128 bytes (or
// null where said). Stressed spellings compare without regard to case.
#pragma once

namespace wb {

// ------------------------------------------------ stress-ambiguity tests

// 1 when the word is in b_S3_bulk or b_S3_manual, or its stressed form has
// an undecidable spoken ending, and it is not in b_S3_skip.
int is_stress_movable(const char* word);
// 1 when the word's stressed form (get_stress_from_nonlemma, with a grave
// mark) has an undecidable spoken ending.
int is_stress_reduction(const char* word);
// As is_stress_reduction, but 0 for a word of b_S3_bulk and for окова, ора,
// намаля.
int is_stress_reduction_ONLY(const char* word);
// 2: the spoken ending of the word (it may carry marks) is undecidable;
// 1: a stressed ending is reduced by a decided rule; 0: neither.
int is_stress_reduction2(const char* word);
// 1 when is_stress_reduction2 gives 2 and the word is in b_S3_bulk or is
// one of дела, кума, сера, ора, окова, намаля.
int is_stress_reduction_THREE(const char* word);

// ------------------------------------------------------ verb-form tests

// 1 with out = the stressed form when every analysis whose stressed form
// can be built is an imperative; out2 (or null) gets a second spelling when
// two imperative analyses stress differently.
int is_imperative_only(const char* word, char* out, char* out2);
// 1 with out = the stressed imperative when the imperative analyses agree
// and every other analysis is a verb form or is stressed the same way; 0
// otherwise (out2, when given, then holds a differing imperative spelling
// if there is one).
int get_imperative_stress(const char* word, char* out, char* out2);
// 1 with out = the stressed form when all verb analyses give one spelling.
int is_verb_stress_unique(const char* word, char* out);
// The same over the present-tense verb analyses (form indexes 0 to 5).
int is_verb_da(const char* word, char* out);
// As is_verb_da, and every analysis that is no verb form must give the
// same spelling.
int is_verb_da_strict(const char* word, char* out);

}  // namespace wb
