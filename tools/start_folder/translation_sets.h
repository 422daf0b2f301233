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
// stops, stopped, stopping) and adjectives under their adverb in -ly
// (quick: quickly; automatic: automatically), unless the dictionary has
// that form as a headword of its own; a verb of the irregular list is filed under its
// past and participle instead of the -ed form (find: found), beside what
// the dictionary has under that form. The base and -ing forms are also
// filed, in the noun rows, under the verbal nouns of the verb's
// translations that the Bulgarian word list knows (search, searching:
// търсене, from търся): headings and gerunds are verbal nouns in Bulgarian.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace wb::start_folder {

// English irregular verbs: base form -> past and participle forms.
using IrregularVerbs = std::map<std::string, std::vector<std::string>>;
// Lines "base past participle", a form of two spellings as "a/b"; "#"
// begins a comment line. A line of another shape throws std::runtime_error
// naming `name` and the line.
IrregularVerbs parse_irregular_verbs(std::string_view utf8, const std::string& name);

struct TranslationSetFile {
  std::string name;  // the row's file base name ("c_c11")
  std::string text;  // "key value\r\n" lines (Windows-1251), in the store's order
  long entries = 0;
};

// What the Bulgarian side of the start folder knows: its word list and its
// verb lemmas (1251, lower case). Without them no verbal nouns and no
// perfective partners are filed.
struct BulgarianWords {
  const std::unordered_set<std::string>* words = nullptr;
  const std::unordered_set<std::string>* verbs = nullptr;
};

// The rows that receive entries, in row order.
std::vector<TranslationSetFile> translation_sets(std::string_view en_bg_list,
                                                 const IrregularVerbs* irregular = nullptr,
                                                 BulgarianWords bulgarian = {});

// The perfective partners of an imperfective verb that the verb lemmas
// hold, by the regular pairs (намирам: намеря; добавям: добавя; казвам:
// кажа; плащам: платя); the dictionary gives the imperfective, a text
// tells of a done thing with the perfective (намерен, добави). Filed in
// the perfective verb rows (c_da11 ...) beside the imperfective's sense.
std::vector<std::string> perfective_partners(const std::string& verb_1251,
                                             const std::unordered_set<std::string>& verbs);

// The verbal noun of a Bulgarian verb of the first person when the word
// list knows it (търся: търсене, проверявам: проверяване); else empty.
std::string verbal_noun(const std::string& verb_1251, const std::unordered_set<std::string>& bulgarian_words);

// One part of speech of a b_en_bg value with its translations, in order,
// each once (Windows-1251, stressed-vowel substitutes made plain).
struct PartTranslations {
  std::string pos;
  std::vector<std::string> translations;
};
std::vector<PartTranslations> value_translations(std::string_view value);

// The regular English forms a headword is also filed under: "n" gives the
// plural, "v" the third person, past and -ing forms, "adj" the adverb in
// -ly; other parts nothing.
std::vector<std::string> regular_english_forms(const std::string& headword, std::string_view pos);

}  // namespace wb::start_folder
