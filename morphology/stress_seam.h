// get_stress_from_lemma_type_and_suff: the stressed form of a lemma for a
// type and form index, as the stress library builds it. The stress library
// lies above morphology, so its service (stressed_form_of_lemma) is
// installed here at start-up by install_stress_services(); every caller
// uses this one name. Before that, the default builds the form and marks
// only what needs no stress list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace wb {

inline constexpr size_t kStressFormSize = 128;  // the output of the hook

// (UTF-16 lemma, output of kStressFormSize bytes (1251), type id, form
// index) -> 1 with the stressed form written, -1 with an empty output when
// the slot has no form ("-") or is never generated (flag 2).
using StressFromLemmaFn =
    std::function<int8_t(const char16_t* lemma, char* out, int type_id, int form_index)>;

// The installed service; empty means the default below.
extern StressFromLemmaFn stress_from_lemma_hook;
void reset_stress_from_lemma_hook();

// The default without stress lists: -1 for a "-" or flag-2 slot (or a type
// or index out of range); otherwise the form, with a grave mark before its
// vowel when it has exactly one (the only place its stress can be), and 1.
int8_t default_stress_from_lemma(const char16_t* lemma, char* out, int type_id, int form_index);

// Empties the output, then calls the installed stress service (or the
// default). The output is always terminated within kStressFormSize bytes.
int8_t get_stress_from_lemma_type_and_suff(const char16_t* lemma, char* out, int type_id,
                                           int form_index);

}  // namespace wb
