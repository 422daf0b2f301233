// Text rules of the word information run's maintainer steps and of the
// search of every form of a Bulgarian word, kept apart from the panes so
// they can be checked on their own. All texts are Windows-1251.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace wb {

// The type code a stressed word that is no lemma gets when no type is
// typed: "65" for a word of more than 3 bytes ending in "че", "41" for one
// of more than 2 bytes ending in "а" (case ignored); empty otherwise.
std::string non_lemma_type_code(std::string_view plain);

// The ending class of a word for the stress log: 1 -ски, 2 -ов, 3 -ец;
// 0 none (the first class that accepts the word).
int stress_ending_class(const char* word);

// The key endings of the explanatory list, in the order they are tried.
inline constexpr int kExplanatoryEndingCount = 33;
const std::array<std::string_view, kExplanatoryEndingCount>& explanatory_endings();
// The spellings of a candidate looked for in the explanatory list: the
// candidate, then with a grave accent before its first letter, before its
// second, ... and after its last (each of these cut to 39 bytes).
std::vector<std::string> explanatory_variants(std::string_view candidate);
// An explanation laid out for the pane: from the second character on, a
// '#' or '@' breaks the line before it; " 1." becomes a break and "#.".
void prepare_explanation(std::string& text);

// One form of a Bulgarian word's paradigm searched when every form is
// asked for: the form and the length of its slot's ending in characters.
struct ParadigmForm {
  std::string form;
  int ending_length = 0;
};
// The forms of the word's first analysis, other than the word itself, in
// slot order: no "-" slot, no slot that repeats another or is never made;
// for a type of more than 10 forms without `verb_forms`, only the slots up
// to 11 and 20, 38, 47, 56. Empty for an unknown word.
std::vector<ParadigmForm> searched_bg_forms(const char* word, bool verb_forms);
// The status line of the k-th form searched in the corpus: the form, 8
// blanks less the ending's length (counted as at most 7), k bullets.
std::string form_search_status(std::string_view form, int ending_length, int k);

}  // namespace wb
