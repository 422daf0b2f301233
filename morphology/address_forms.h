// Address-form and noun-availability tests on single Bulgarian words
// (1251, any letter case). Each returns 1 for yes, 0 for no; none keeps
// state.
#pragma once

#include "foundation/list_tables.h"

namespace wb {

// The b_glob row of the curated address words.
inline constexpr int kListObrasht = list_tables::b_list_row("b_bulgarian_obrasht");

// A form used to address someone: listed in b_bulgarian_obrasht, the
// vocative of a masculine or feminine noun type that has one, a word of
// the address-form class only, or "мадам".
int is_obrasht(const char* word);
// One of 24 fixed affectionate or polite address words.
int is_obrasht2(const char* word);

// Over the word's noun readings (distinct lemma and type, in stored order;
// none, or five and more, give 0 from every test).
int has_noun_plural(const char* word);
int has_noun_male_singular(const char* word);
int has_noun_female_singular(const char* word);
int has_noun_neut_singular(const char* word);
int has_noun_both_male_plural(const char* word);
int has_noun_both_female_plural(const char* word);
int has_noun_both_male_female_edinstveno_chislo(const char* word);

}  // namespace wb
