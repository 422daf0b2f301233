// Queries on Bulgarian forms that need stress: the stressed form of a lemma
// for a type and form index, and the readings of a form with the stressed
// form shown for words of variable stress.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wb {

// (UTF-16 lemma, output of kStressWordSize bytes (1251), type id, form
// index) -> 1 with the stressed form written (stressed_form_of_lemma), -1
// with an empty output when the slot has no form ("-") or is never
// generated (flag 2). The output is emptied first and always terminated
// within kStressWordSize bytes.
int8_t get_stress_from_lemma_type_and_suff(const char16_t* lemma, char* out, int type_id,
                                           int form_index);

// The readings of a form as display text into out (cap bytes, cut to fit):
// as GetBgType, but a word of the variable-stress lists (b_S3_bulk,
// b_S3_manual) shows each reading's stressed form first, and " риск"
// follows a risky word. Empty for a form not found.
void GetBgType_WithStress(const char* form, char* out, size_t cap);

}  // namespace wb
