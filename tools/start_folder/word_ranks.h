// Word frequencies over running Bulgarian text, and frequency ranks of the
// words of a word list (1 = the most frequent).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace wb::start_folder {

struct InducedLemma;  // lemma_induction.h

// The translations (msgstr texts) of a PO catalogue as msgunfmt writes it,
// one per line, in UTF-8, escapes undone. The header entry (empty msgid)
// and the msgid texts are left out; every plural form is kept.
std::string po_translations(std::string_view po_utf8);

// Counts of words folded to lower case.
struct WordCounts {
  std::unordered_map<std::string, long> counts;
  long tokens = 0;  // Cyrillic words counted
};

// Adds the Cyrillic words of a Windows-1251 text. A word is a run of
// Cyrillic letters, with single hyphens inside it ("по-добре"); a run that
// holds a Latin letter or a digit is no Bulgarian word and is skipped.
// `known` (folded forms) decides hyphenated words: one the list lacks is
// counted as its parts.
void count_words(std::string_view text_1251, WordCounts& into,
                 const std::unordered_set<std::string>* known = nullptr);

// Ranks of the counted words that are in `known` (keys folded to lower
// case; the values are ignored): the more frequent word gets the smaller
// rank, and words of equal count share a rank, the next rank skipping as
// many places ("1 2 2 4"). Words never seen get none.
std::unordered_map<std::string, long> rank_words(
    const WordCounts& counts, const std::unordered_set<std::string>& known);

// Frequencies from several sources on one scale: estimated occurrences
// per million running words, keys folded to lower case (1251).
using Frequencies = std::unordered_map<std::string, double>;

// From counts over running text: count / tokens.
Frequencies counted_frequencies(const WordCounts& counts);
// From a list of words ordered by frequency, the most frequent first (one
// word a line, 1251): Zipf's estimate kZipfTop / position. A word listed
// twice keeps its first place; empty lines take no place.
inline constexpr double kZipfTop = 70000.0;  // the first word: about 7 % of running text
Frequencies ordered_frequencies(std::string_view list_1251);
// From "word"/"count" pairs of a JSON array ([{"word": "you", "count": 12},
// ...], UTF-8): count / the sum of the counts. Words that Windows-1251
// cannot hold are left out; equal folded words add up. Text that is no
// such array throws std::runtime_error naming the byte where it stopped.
Frequencies json_count_frequencies(std::string_view json_utf8);
// A source of figures and the kind of text it counts: language at large
// (film subtitles, prose), or text of one kind (program messages), whose
// own words it over-represents many times.
struct FrequencySource {
  std::string name;
  Frequencies figures;
  bool general = true;
};

// One figure per word from several sources, so that no one source decides:
//  - the geometric mean of the figures of the general sources that show
//    the word; sources of one kind speak only for words no general source
//    shows (their figures, where they overlap, say more about their kind
//    than about the language);
//  - a general source that does not show a word says it is rarer than its
//    floor b, the smallest figure it shows: the figure v of the sources
//    that do show it is discounted by how far they over-represent it
//    relative to that source, r = v / b, to v / (1 + r) (b being the
//    lowest such floor). A word only the program messages show thus stays
//    below the words the subtitles show, in the order the messages give.
Frequencies combine_frequencies(const std::vector<FrequencySource>& sources);

// The most frequent words with the figures behind them, as a text (UTF-8):
// rank, word, combined figure and each source's figure ("-" where it does
// not show the word), per million running words.
std::string rank_table(const std::string& title, const std::vector<FrequencySource>& sources,
                       const Frequencies& combined, const std::unordered_map<std::string, long>& ranks,
                       size_t rows);

// The lowest floor of the general sources (0 without one): what every
// word no general source shows is rarer than.
double general_floor(const std::vector<FrequencySource>& sources);

// Forms that no source shows inherit from their lemma: a family (a lemma's
// forms, folded) whose shown forms add up to F gives each listed form it
// lacks s = F * kInheritedShare / the family's listed forms, discounted as
// combine_frequencies discounts a word under a source's floor: to
// s / (1 + s / bound) when `bound` (general_floor) is not 0, so that
// inherited figures stay under what the general sources show. A word of two families
// takes the higher figure; a shown word keeps its own. A shown form of
// several lemmas (дума, the noun, and a form of the verb думам) counts in
// each one's F in the measure of the use of that lemma's own shown forms
// (all of it the noun's, whose думата is shown), in equal parts where none
// has any (корени of корен and кореня); a lemma of one form (the adverb
// ново) takes no part of an inflecting lemma's forms.
// What each family's shown forms add up to, in the order of `families`:
// the use inherit_frequencies shares out (a form of several lemmas counted
// for each in the measure of its own forms' use).
std::vector<double> lemma_uses(const Frequencies& f, const std::vector<std::vector<std::string>>& families,
                               const std::unordered_set<std::string>& known);
// The words of `unborne` inherit nothing (unborne_forms).
inline constexpr double kInheritedShare = 0.25;
void inherit_frequencies(Frequencies& f, const std::vector<std::vector<std::string>>& families,
                         const std::unordered_set<std::string>& known, double bound = 0,
                         const std::unordered_set<std::string>* unborne = nullptr);

// The words (folded, 1251) of a b_en_bg list text's translations: the
// second list that bears a form out.
std::unordered_set<std::string> translation_words(std::string_view list_1251);

// Forms the paradigm alone makes, which real text does not bear out where
// it should: a lemma's forms fall into groups (a verb's present, aorist,
// imperfect, imperative and each participle; every other word's forms are
// one group), and a group of which the running text shows no form, though
// its lemma's use and the group's share of the use of its type's lemmas
// predict `expected` occurrences or more, is not borne out (трябва, shown
// thousands of times, never as трябващ, трябваща). Forms that text shows,
// that another lemma's borne-out group holds, or that `second` (a second
// list) holds are not among them. `counts`: occurrences in running text,
// folded. Nor are the forms a verb's aspect rules out, where text shows
// none: a verb of three syllables or more that the list made imperfective
// but whose partner in "-вам" `second` holds (унищожа, унищожавам; опитам,
// опитвам), or a prefixed verb in "-ам" whose partner in "-вам" is one of
// `lemmas` (сритам, сритвам), has no present participle or gerund.
inline constexpr double kExpectedUnborne = 40.0;
std::unordered_set<std::string> unborne_forms(const std::vector<InducedLemma>& lemmas,
                                              const std::unordered_map<std::string, long>& counts,
                                              const std::unordered_set<std::string>& second,
                                              double expected = kExpectedUnborne);

// The figures with each family's lemma (its first word) raised to what
// its forms add up to (a lemma of two families: the higher total): how
// much a translation given as a lemma is read in all its forms.
Frequencies with_lemma_totals(const Frequencies& f, const std::vector<std::vector<std::string>>& families);

// The families of induced lemmas: every form the tables generate for each
// (folded, the lemma first; no slot the paradigm never generates), as
// inherit_frequencies takes them.
std::vector<std::vector<std::string>> lemma_families(const std::vector<InducedLemma>& lemmas);

// Ranks of the words of `known` that have a figure: the higher figure gets
// the smaller rank (1 first); equal figures share a rank, the next rank
// skipping their places.
std::unordered_map<std::string, long> rank_frequencies(const Frequencies& f,
                                                       const std::unordered_set<std::string>& known);

// The one-word translations of a b_en_bg list text (1251): the items of
// the values between ',', ';', '#', '[' and ']', glosses in parentheses
// left out, that are one Cyrillic word. Dictionaries give lemmas there.
std::unordered_set<std::string> one_word_translations(std::string_view list_1251);
// The words that begin a translation of an English verb ("foreknow v знам
// предварително") and no translation of another part of speech (phrases
// left out): a word the lists hold bare that is among them is a verb.
std::unordered_set<std::string> verb_translations(std::string_view list_1251);
// The same items with the key of their line (the English headword), in
// the list's order.
void for_each_one_word_translation(std::string_view list_1251,
                                   const std::function<void(std::string_view key, std::string_view word)>& take);

}  // namespace wb::start_folder
