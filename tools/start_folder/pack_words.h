// Which words a recorded pack takes first: the forms running text is
// expected to use most. The word list's ranks (word_ranks.h) serve the
// speller: no one source decides a word's figure, and a lemma's use is
// shared equally among the forms no source shows. A pack wants the words a
// text of any kind will hold: a word common in program messages only is
// common in the texts a user reads there, and a paradigm's slots are used
// very unequally (a noun's articled plural, a verb's third person far more
// than a vocative or an aorist participle).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "tools/start_folder/lemma_induction.h"
#include "tools/start_folder/word_ranks.h"

namespace wb::start_folder {

// The use of each word in running text of any of the sources' kinds, one
// as likely as another: the mean of the sources' figures (0 where one does
// not show the word). Unlike combine_frequencies, a word common in one
// kind of text only (program messages) counts as much as that kind reads it.
Frequencies mean_frequencies(const std::vector<FrequencySource>& sources);

// The share of a lemma's use that each slot of its paradigm takes, by the
// paradigm's size (as one kind of word has it: a masculine noun's 7
// slots) and the slot:
// over the inflecting lemmas whose own forms the sources show, what the
// forms of the slot add up to against what all their forms add up to
// (a form several slots of one lemma give counts for each in equal parts).
using SlotShares = std::map<std::pair<int, int>, double>;
SlotShares slot_shares(const Frequencies& shown, const std::vector<InducedLemma>& lemmas,
                       const std::unordered_set<std::string>& known);

// The use expected of the words of `known` (folded) that the sources do
// not show (`shown`: their figures, as mean_frequencies gives them): a lemma's use (what its own
// shown forms add up to, as inherit_frequencies measures it) times the
// shares of the slots that give the form, the higher of two lemmas'.
Frequencies expected_use(const Frequencies& shown, const std::vector<InducedLemma>& lemmas,
                         const std::unordered_set<std::string>& known);

// The order a recorded pack takes the words of `known` in (1 first; equal
// figures share a rank, as in rank_frequencies): every form the sources
// show, by its figure, then the forms they do not show by expected_use.
// Words with neither get none.
std::unordered_map<std::string, long> pack_ranks(const Frequencies& shown, const std::vector<InducedLemma>& lemmas,
                                                 const std::unordered_set<std::string>& known);

// The use the English-Bulgarian dictionary suggests for Bulgarian words
// (folded): each English headword's figure (`english`, per million words)
// shared equally among its one-word translations, added up over the
// headwords that give a word. The dictionary gives lemmas: кабел from
// "cable", луксозен from "luxurious".
Frequencies translated_use(std::string_view en_bg_list_1251, const Frequencies& english);

// What the pack's order rests on, word by word (folded): the figure the
// sources show a word with (`shown`, mean_frequencies); for a form they do
// not show, the use its lemma's shown forms predict (expected_use); for a
// form of a lemma no source shows at all, the use the English words the
// lemma translates predict: translated_use to the scale of the lemmas'
// own use (`scale`: the median ratio over the lemmas both show) times
// the share of its slot.
struct PackEvidence {
  Frequencies shown, from_lemma, from_translation;
  double scale = 0;
};
// `families`, when given, is lemma_families(lemmas), made already.
PackEvidence pack_evidence(const Frequencies& shown, const std::vector<InducedLemma>& lemmas,
                           const std::unordered_set<std::string>& known, const Frequencies& translated,
                           const std::vector<std::vector<std::string>>* families = nullptr);

// The order a recorded pack takes words in (1 first; equal values share a
// rank), by the use a clip serves per byte of the pack: a word's use over
// its letters and kClipLetters (a clip's length grows with its word's,
// from a start of about that many letters' worth), so that the pack's
// size serves as many words of a text as it can. A predicted use weighs
// kPredictedWeight of a shown one: the sources did not show the word, and
// its prediction is less sure.
inline constexpr double kClipLetters = 3;
inline constexpr double kPredictedWeight = 0.03;
double pack_value(double use, const std::string& word);
std::unordered_map<std::string, long> pack_ranks(const PackEvidence& evidence);

}  // namespace wb::start_folder
