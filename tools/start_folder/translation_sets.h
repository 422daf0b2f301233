// The translation sets of a start folder, made from the English-Bulgarian
// dictionary (the b_en_bg list the dictd converter writes).
//
// A b_en_bg value reads "[transcription] pos senses" or, for a headword of
// several parts of speech, "[transcription] @ pos senses @ pos senses";
// senses are "# translation, translation (gloss)" or a single sense without
// "#". The translations of a part of speech go into the translation-set
// group that reads it as that part of speech:
//   n -> c_c11 ... (nouns), v -> c_az11 ... (verbs), adj -> c_adj11 ...,
//   adv -> c_adv11 ..., pn -> z_name1 ... (names), preposition -> c_prep11,
//   conjunction -> c_conj11, pronoun and determiner -> c_pron11,
//   interjection -> c_interj11, numeral -> c_num11, anything else ->
//   c_misc11 (read word by word).
// Glosses in parentheses go; the dictionary's stressed-vowel substitutes
// become their plain vowels (the word-form dictionary knows "бърз", not
// "бљрз").
//
// Order: the first translation is the one Bulgarian readers use most for
// the headword. Its figure in Bulgarian text (a lemma's: what all its
// forms add up to; a translation of several words: its rarest word of
// three letters or more, halved for each further word) is weighed by how
// much the dictionary backs it: the square of the senses it serves, a
// tenth of that when they are all marked slang, colloquial, dated and the
// like ("bread" is хляб, not пари). Then by the headword's share of that
// word's use: every English headword the dictionary translates by the
// word claims it by its own use in English text (all its forms; a form
// that is another headword's spelling is that one's, one several make by
// rule is split among them) times that backing, and the word's use is
// split by the claims. A word that
// leads a more used English word thus ranks low for another one: "fresh"
// is свеж, not сладък, which is "sweet" first; "narrow" is тесен, not
// подробен, which "detailed", "particular" and "minute" claim. A phrase's
// word is shared through the word that gives its figure ("нося се" with
// нося). The dictionary lists its senses by their glosses' letters, which
// says nothing of use; only at an equal score does its order stand.
//
// Readings: of the parts of speech (noun, verb, adjective, adverb) that a
// key is filed under, one whose best translation is used less than a
// tenth as much as the key's main reading goes into its rare counterpart
// (c_r_n11, c_r_v11, c_r_adj11, c_r_adv11) with what it brings (verbal
// nouns, perfective partners): the dictionary still shows it, the machine
// translation, which takes a noun before a verb or an adjective, does not
// pick it ("cold" is студен, not простуда). Where the key is a headword of
// its own, a part only forms of other headwords give it (the verb of
// "saw", the adjective of "slowly") is a main reading only when it is used
// ten times as much as the headword's own.
//
// Rows: the first translation goes into the group's first row, the second
// into its next row and so on; a row holds one translation of a key, never
// two joined. A translation the group has no row left for goes into its
// further sets (nouns: c_c2 to c_c5, then the rare nouns; adjectives,
// adverbs, verbs: their rare counterparts; prepositions, conjunctions,
// interjections, pronouns, numerals: c_misc11 ..., then c_r_misc11 ...;
// names: c_r_name1 ...); what finds no row anywhere is counted and named
// in the report.
//
// Running text inflects its English words, the sets are looked up by the
// word as it stands: nouns are also filed under their regular plural and
// verbs under their regular third person, past and -ing forms (stop:
// stops, stopped, stopping) and adjectives under their adverb in -ly
// (quick: quickly; automatic: automatically), beside the translations of a
// headword of that spelling (its own first at an equal weight); a verb of
// the irregular list is filed under
// its past and participle instead of the -ed form (find: found), beside what
// the dictionary has under that form; a noun of the irregular list is
// filed under its plural in place of the regular one (child: children).
// The -ing form, and the base form of a verb that is neither a noun nor an
// adjective of its own, are also filed, in the noun rows, under the verbal
// nouns of the verb's translations that the Bulgarian word list knows
// (search, searching: търсене, from търся): headings and gerunds are
// verbal nouns in Bulgarian.
//
// Function words (function_words.txt) take only the translations given
// there: those the machine translation's rules expect of them.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "tools/start_folder/word_ranks.h"

namespace wb::start_folder {

// English words inflected apart from the rules: base form -> its forms.
using IrregularForms = std::map<std::string, std::vector<std::string>>;
using IrregularVerbs = IrregularForms;  // base -> past and participle
using IrregularNouns = IrregularForms;  // singular -> plural
// Lines "base past participle" (verbs) or "singular plural" (nouns), a
// form of two spellings as "a/b"; "#" begins a comment line. A line of
// another shape throws std::runtime_error naming `name` and the line.
IrregularVerbs parse_irregular_verbs(std::string_view utf8, const std::string& name);
IrregularNouns parse_irregular_nouns(std::string_view utf8, const std::string& name);

struct TranslationSetFile {
  std::string name;  // the row's file base name ("c_c11")
  std::string text;  // "key value\r\n" lines (Windows-1251), in the store's order
  long entries = 0;
};

// What the Bulgarian side of the start folder knows: its word list, its
// verb lemmas and the figures of its words (1251, lower case; a lemma's
// is its forms' total, word_ranks.h). Without the words and verbs no
// verbal nouns and no perfective partners are filed; without the figures
// translations keep the dictionary's order.
struct BulgarianWords {
  const std::unordered_set<std::string>* words = nullptr;
  const std::unordered_set<std::string>* verbs = nullptr;
  const Frequencies* figures = nullptr;
  const std::unordered_set<std::string>* perfective = nullptr;  // the verb lemmas typed perfective
};

// A function word's translation: the row of its set, or -1 for none.
struct FunctionWord {
  std::string key;  // English
  int row = -1;
  std::string translation;  // 1251
};
using FunctionWords = std::vector<FunctionWord>;
// Lines "word set translation" or "word -" (UTF-8); "#" begins a comment
// line. A line of another shape, an unknown set or a translation that is
// no Bulgarian text throws std::runtime_error naming `name` and the line.
FunctionWords parse_function_words(std::string_view utf8, const std::string& name);

struct TranslationSources {
  const IrregularVerbs* irregular = nullptr;
  const IrregularNouns* irregular_nouns = nullptr;
  BulgarianWords bulgarian;
  const FunctionWords* function_words = nullptr;
  // English words' figures (lower case); without them every headword is
  // taken as used alike.
  const Frequencies* english_figures = nullptr;
};

struct TranslationSets {
  std::vector<TranslationSetFile> files;  // the rows that receive entries, in row order
  long left_out = 0;           // translations no row of their group or its further sets took
  std::string first_left_out;  // "key translation" of the first of them (1251)
};
TranslationSets translation_sets(std::string_view en_bg_list, const TranslationSources& sources = {});

// The figure of a translation: of its one word, or the lowest of its words
// of three letters or more (of all its words when it has none such),
// halved for each word beyond the first (a phrase is rarer than its words);
// 0 when one of them has none.
double translation_figure(const std::string& translation_1251, const Frequencies& figures);

// The perfective partners of an imperfective verb that the verb lemmas
// hold, by the regular pairs (намирам: намеря; добавям: добавя; казвам:
// кажа; плащам: платя); the dictionary gives the imperfective, a text
// tells of a done thing with the perfective (намерен, добави). Filed in
// the perfective verb rows (c_da11 ...) beside the imperfective's sense.
// A verb in -увам pairs only a perfective one of `perfective` (купувам:
// купя; not целувам: целя).
std::vector<std::string> perfective_partners(const std::string& verb_1251,
                                             const std::unordered_set<std::string>& verbs,
                                             const std::unordered_set<std::string>* perfective = nullptr);

// The verbal noun of a Bulgarian verb of the first person when the word
// list knows it (търся: търсене, проверявам: проверяване); else empty.
std::string verbal_noun(const std::string& verb_1251, const std::unordered_set<std::string>& bulgarian_words);

// One part of speech of a b_en_bg value with its translations, in order,
// each once (Windows-1251, stressed-vowel substitutes made plain), with
// the senses each serves (a sense without translations of its own is
// served by those of the sense before it), whether all of them are
// marked off the common use (slang, colloquial, dated, literary ...) and
// whether all of them name a blank for the reader to fill in ("говорите
// ли български" for "do you speak...?"), which puts it after every plain
// translation of its group. A comma parts translations, but not one inside
// a sentence: before a clause of it ("помни, че си смъртен") or inside a
// question or exclamation that a later piece ends ("има ли някой, който
// говори английски?").
struct PartTranslations {
  std::string pos;
  std::vector<std::string> translations;
  std::vector<int> senses;
  std::vector<bool> marked;
  std::vector<bool> blank;
  // How much the dictionary backs a translation: the square of its senses,
  // a tenth of it when they are all marked.
  double weight(size_t i) const;
};
std::vector<PartTranslations> value_translations(std::string_view value);

// The regular English forms a headword is also filed under: "n" gives the
// plural, "v" the third person, past and -ing forms, "adj" the adverb in
// -ly; other parts nothing.
std::vector<std::string> regular_english_forms(const std::string& headword, std::string_view pos);

}  // namespace wb::start_folder
