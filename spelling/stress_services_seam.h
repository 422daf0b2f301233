// Seams to the stress services that spelling calls before the stress work
// exists: the stressed form of an inflected word, the variants of a word of
// variable stress and the spoken-spelling rewrite. Each is a hook that the
// stress work installs; until then the default answers as these services
// answer with empty stress lists. capitalize_suggestion needs no list and
// is built here for real.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>

namespace wb {
// Own namespace: the stress library defines services of the same names and
// both libraries share a program.
inline namespace spelling_seam {

inline constexpr size_t kNonlemmaStressSize = 128;  // output of get_stress_from_nonlemma
inline constexpr size_t kExpandStressSize = 1024;   // output of expand_stress

// (1251 word, output of kNonlemmaStressSize bytes) -> -1 when the word has no
// known inflection type, else 1 with the form and its grave mark written.
using StressFromNonlemmaFn = std::function<int(const char* word, char* out)>;
// (1251 word, output of kExpandStressSize bytes): the 2 or 3 stress
// variants joined by " | ", or empty when no variable-stress list holds it.
using ExpandStressFn = std::function<void(const char* word, char* out)>;
// (previous word, next word, stressed word of 128 bytes changed in place,
// log or null) -> 2 rewritten, 1 nothing to do, -1 undecidable.
using ReductionFn = std::function<int(const char* prev, const char* next, char* word, FILE* log)>;

extern StressFromNonlemmaFn stress_from_nonlemma_hook;
extern ExpandStressFn expand_stress_hook;
extern ReductionFn reduction_hook;
// Puts back the three defaults.
void reset_stress_services_hooks();

// The defaults. Without stress lists the form's stress comes from the
// lemma-stress service (one-vowel rule) for the word's first analysis; no
// word has variable stress; a final а, я, ат or ят cannot be decided and
// every other word has nothing to rewrite.
int default_stress_from_nonlemma(const char* word, char* out);
void default_expand_stress(const char* word, char* out);
int default_reduction(const char* prev, const char* next, char* word, FILE* log);

// The services as callers use them. Outputs are emptied first and stay
// terminated within their sizes whatever a hook writes.
int get_stress_from_nonlemma(const char* word, char* out);
void expand_stress(const char* word, char* out);
int reduction(const char* prev, const char* next, char* word, FILE* log);

// Copies source into out (out_size bytes, cut to fit) in the
// capitalisation of the model: all upper case when the model has no small
// letter, first letter upper case when the model begins with a capital,
// else unchanged. A stress mark before the first letter is passed over.
void capitalize_suggestion(const char* model, const char* source, char* out, size_t out_size);
template <size_t N>
void capitalize_suggestion(const char* model, const char* source, char (&out)[N]) {
  capitalize_suggestion(model, source, out, N);
}

}  // namespace spelling_seam
}  // namespace wb
