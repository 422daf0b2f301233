// The translation sets of a start folder, made from the English-Bulgarian
// dictionary (the b_en_bg list the dictd converter writes).
//
// A b_en_bg value reads "[transcription] pos senses" or, for a headword of
// several parts of speech, "[transcription] @ pos senses @ pos senses";
// senses are "# translation, translation (gloss)" or a single sense without
// "#". Each translation of a part of speech goes into the rows of the
// translation-set group that reads it as that part of speech, the first
// translation into the family's first row, the second into its second row
// and so on; what the family has no row for is joined, blank-separated,
// onto its last row, never dropped:
//   n -> c_c11 ... (nouns), v -> c_az11 ... (verbs), adj -> c_adj11 ...,
//   adv -> c_adv11 ..., pn -> z_name1 ... (names), preposition -> c_prep11,
//   conjunction -> c_conj11, pronoun and determiner -> c_pron11,
//   interjection -> c_interj11, numeral -> c_num11, anything else ->
//   c_misc11 (read word by word).
// Glosses in parentheses go; the dictionary's stressed-vowel substitutes
// become their plain vowels (the word-form dictionary knows "бърз", not
// "бљрз").
//
// Running text inflects its English words, the sets are looked up by the
// word as it stands: nouns are also filed under their regular plural and
// verbs under their regular third person, past and -ing forms (stop:
// stops, stopped, stopping), unless the dictionary has that form as a
// headword of its own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wb::start_folder {

struct TranslationSetFile {
  std::string name;  // the row's file base name ("c_c11")
  std::string text;  // "key value\r\n" lines (Windows-1251), in the store's order
  long entries = 0;
};

// The rows that receive entries, in row order.
std::vector<TranslationSetFile> translation_sets(std::string_view en_bg_list);

// One part of speech of a b_en_bg value with its translations, in order,
// each once (Windows-1251, stressed-vowel substitutes made plain).
struct PartTranslations {
  std::string pos;
  std::vector<std::string> translations;
};
std::vector<PartTranslations> value_translations(std::string_view value);

// The regular English forms a headword is also filed under: "n" gives the
// plural, "v" the third person, past and -ing forms; other parts nothing.
std::vector<std::string> regular_english_forms(const std::string& headword, std::string_view pos);

}  // namespace wb::start_folder
