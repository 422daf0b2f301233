// Stress of inflected forms: the stress of a lemma (lemma-stress lists, or
// its only vowel) carried into a form of its paradigm, then moved by the
// stress-shift rows for the paradigms whose stress moves between forms.
//
// stressed_form_of_lemma is the implementation behind
// get_stress_from_lemma_type_and_suff (stress/stressed_queries.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wb {

// (UTF-16 lemma, output of 128 bytes, type id, form index): -1 with an empty
// output when the type has no such form (ending "-", flag 2, or out of
// range); otherwise 1 with the inflected form in Windows-1251 (at most 127
// bytes), stressed where a stress is known. A lemma without a lemma-stress
// entry that is no form of the word-form dictionary is given back unmarked.
int8_t stressed_form_of_lemma(const char16_t* lemma, char* out, int type_id, int form_index);

// The stressed form of a known word from its first analysis: -1 (output
// untouched) for a word the word-form dictionary lacks; otherwise 1 with
// the output (at least 128 bytes) holding stressed_form_of_lemma's form,
// unmarked when no stress could be derived. A form that cannot be built
// shows "DDD" and still gives 1 (with an empty output).
int get_stress_from_nonlemma(const char* word, char* out);

// The stress-shift rows applied to a built form (in place; its length never
// grows). Rows with a message show it in an "Oops!" box when their target
// vowel does not exist; the form is then left without that mark.
void make_new_stress(const char* lemma, std::string& form, int type_id, int form_index);
void make_new_stress(const char* lemma, char* form, int type_id, int form_index);

// Problems met while compiling the shift rows ("<file>: row <n>: ...");
// empty when the table is sound.
const std::vector<std::string>& shift_rule_errors();

}  // namespace wb
