// The stress lists of a start folder, made from the Bulgarian words that an
// English-Bulgarian dictionary in dictd form prints with their stress: an
// acute (or grave) accent after the stressed vowel, "кни́га", or a vowel
// with the grave built in (ѐ, ѝ). In the lists a grave mark stands before
// the stressed vowel: кн`ига.
//
// Where each word goes (lists packed, sorted as the store sorts them):
//   b_stress_file3   "<lemma>_<type code>" -> the lemma with its mark, for
//                    every reading in which a dictionary word is its own
//                    lemma; the paradigm carries the mark into the forms
//                    (a lemma of one vowel needs no entry)
//   b_stress_file32  the same, inferred from a form the dictionary prints
//                    when it does not print the lemma: the one lemma stress
//                    that gives that form back (unverified; most votes of
//                    the lemma's printed forms win)
//   b_S3_prefer      a known form whose stress the paradigms (with the
//                    lists above) give otherwise than the dictionary: the
//                    dictionary's spelling is taken as given; and a form
//                    the dictionary does not print that is its own lemma
//                    in a later reading: that lemma's stress (own_lemma)
//   b_S_single       words the word-form dictionary does not know
//   b_S3_bulk        words printed with two or three different stresses:
//                    all their marks in one value (з`ал`ива), each an
//                    admissible stress; the first spelling stands in the
//                    lists above
// A word whose mark stands after a consonant, or that holds a letter
// Windows-1251 lacks, is left out and counted.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "tools/start_folder/report_lists.h"
#include "tools/start_folder/reviewed_stress.h"

namespace wb::start_folder {

// A word the dictionary prints with its stress: the word without marks
// (1251, as first printed) and its stressed spellings, the one printed
// most often first (then in order of first appearance); spellings that
// differ only in case are one.
struct DictionaryStress {
  std::string word;
  std::vector<std::string> spellings;
  // How many of the first spellings are printed as often as the first (1
  // when it is printed most).
  size_t equally_often = 1;
  // The parts of speech of the entries that print the word (kPrinted...).
  unsigned printed_as = 0;
};

// Parts of speech of a dictionary entry, from the tag ending its headword
// line ("lie /laɪ/ <v>"); an entry of another tag or none is kPrintedOther.
inline constexpr unsigned kPrintedNoun = 1, kPrintedVerb = 2, kPrintedAdjective = 4, kPrintedOther = 8;
// Also set: the word was a translation alone with a capital (a name).
inline constexpr unsigned kPrintedName = 16;

// Whether a word printed under those parts of speech may be a form of a
// lemma of that inflection type: one printed only under nouns is no form
// of a verb or an adjective (мора́ва "lawn" no form of морав, беси́ло
// "gallows" no participle of беся), one printed only under verbs no noun,
// one printed only under adjectives no noun (a participle is a verb's
// form). Any other mix allows every type. A name is no form of a lemma
// written small (Мора́вия of морав); a capital in a phrase says nothing
// (Вътре́шна Монго́лия).
bool printed_as_allows(unsigned printed_as, int type_id, std::string_view lemma);

struct StressReadCounts {
  long marked = 0;            // stressed words printed (every occurrence)
  long mark_not_on_vowel = 0;  // occurrences left out: a mark after a consonant
  long not_1251 = 0;          // occurrences left out: a letter 1251 lacks
};

// The stressed words of a dictd text (UTF-8), in order of first
// appearance. Words are runs of Cyrillic letters, inner hyphens and
// accents; a lone "ѝ" (the pronoun) is no stressed word.
std::vector<DictionaryStress> dictionary_stresses(std::string_view dict_utf8, StressReadCounts* counts = nullptr);

struct StressLists {
  std::vector<ListEntry> lemma, inferred, prefer, single, bulk;
  // Lemma stresses guessed for the lemmas the lists above leave without
  // one; they go into b_stress_file32 beside the inferred ones.
  std::vector<ListEntry> guessed;
  // Guessed stresses of the words of b_bulgarian of two or more vowels
  // that no lemma makes and no list above stresses (b_S_not_found).
  std::vector<ListEntry> unmade;
  // Words the dictionary does not print whose first reading is another
  // lemma's form while a later one is their own lemma (шума of шум beside
  // the noun шума): that lemma's stress, where the first reading builds
  // another, unless the first reading's lemma stress is given and the own
  // lemma's only guessed. They go into b_S3_prefer beside `prefer`.
  std::vector<ListEntry> own_lemma;
  // Words whose readings the paradigms stress apart: the stress of the
  // reading real text uses most, where it is not the first reading's
  // (reading_use.h). They go into b_S3_prefer too.
  std::vector<ListEntry> most_used;
};

struct StressListCounts {
  long words = 0;        // dictionary words taken
  long lemmas = 0;       // of them their own lemma in some reading
  long forms = 0;        // known forms that are no lemma
  long inferred = 0;     // lemma stresses inferred from forms
  long guessed = 0;      // lemma stresses guessed
  long seconded = 0;     // of them guesses the second opinion moved
  long unmade = 0;       // words no lemma makes, their stress guessed
  long prefer = 0;       // known words whose built stress differs (taken as given)
  long own_lemma = 0;    // unprinted words stressed as their own lemma
  long unknown = 0;      // words the word-form dictionary lacks
  long variable = 0;     // words with two or three stresses
  long reviewed = 0;     // lemma stresses the reviewed table corrected (a lemma's reading of a type each)
  long reviewed_forms = 0;  // word forms it corrected
  long homographs = 0;   // ranked words whose readings are stressed apart
  long most_used = 0;    // of them given their most used reading's stress
};

// The lists for the words, `held_out` (unmarked words, folded to lower
// case) left out. Needs the inflection types and the word-form dictionary
// loaded; builds forms with the stress code over the lists it makes (its
// rows b_stress_file3 and b_stress_file32 are set while it works and
// emptied again).
// `reviewed` (when given): the reviewed table; its corrected lemma
// stresses replace the lists' (printed, inferred or guessed) for the
// readings of that lemma and part of speech, a printed form of a lemma it
// corrected takes no stress of its own from the dictionary, and its
// corrected forms go into b_S3_prefer (b_S_single when no lemma makes
// them).
// A second opinion on a word's stress (1251): its stressed vowel numbers,
// empty for none. The guessed lemma stresses weigh it beside the endings
// as far as it named the stressed lemmas' own stress; a word printed with
// two stresses equally often takes the one it names (ви́но and вино́ twice
// each) in place of the one printed first.
using StressOpinion = std::function<std::vector<int>(const std::string& word)>;

StressLists make_stress_lists(const std::vector<DictionaryStress>& words,
                              const std::unordered_set<std::string>& held_out = {},
                              StressListCounts* counts = nullptr, const StressOpinion& second = {},
                              const std::vector<ReviewedStress>* reviewed = nullptr);

// Every lemma of the loaded word-form dictionary with its type id, once, in
// the dictionary's order.
std::vector<std::pair<std::string, int>> word_form_lemmas();

// The lists in their store rows for as long as this lives (what the rows
// held comes back after), as if the folder held them.
class InstalledStressLists {
 public:
  explicit InstalledStressLists(const StressLists& lists);
  ~InstalledStressLists();
  InstalledStressLists(const InstalledStressLists&) = delete;
  InstalledStressLists& operator=(const InstalledStressLists&) = delete;

 private:
  struct Rows;
  std::unique_ptr<Rows> rows_;
};

// The stressed vowel numbers (1-based, grave marks only) of a marked word.
std::vector<int> stressed_vowels(std::string_view marked);

// Whether a marked word (a folder's, perhaps respelt with the same vowels)
// stresses what a dictionary spelling stresses. Part by part between
// hyphens: a part the spelling marks carries exactly its marks; a part it
// leaves unmarked carries none, unless that part has one vowel (the
// dictionary prints п`о-д`олен beside по-м`алко). Words whose parts do not
// pair up are compared whole.
bool stress_agrees(std::string_view said, std::string_view printed);

// The phrases of a line of running text (1251) as the phrase exporter cuts
// them before it stresses each: at every character but letters, digits,
// blanks, marks and hyphens. The stresser parts words only at blanks,
// commas and "_": "пуснете/спрете" given whole would be one word to it.
std::vector<std::string> prose_phrases(std::string_view line);

// The text of a dictd data file (.dict, or .dict.dz read through zlib);
// throws std::runtime_error naming a file that cannot be read.
std::string read_dictd_text(const std::filesystem::path& path);

// The store's pairs the lists take (every entry of each list).
long list_pairs(const StressLists& lists);

// Writes the lists into the data folder (alt) as packed files. Throws
// std::runtime_error naming a file that cannot be written.
void write_stress_lists(const StressLists& lists, const std::filesystem::path& alt);

struct StressStep {
  StressReadCounts read;
  StressListCounts lists;
  std::vector<std::string> drifted;  // kept_drift's lines
  long pairs = 0;  // added to the store
  double seconds = 0;
};

// The start folder's step: the folder is loaded as the tools load it (its
// settings, lists and word-form dictionary), the lists made from the
// dictionary text and written. The store's capacity must then grow by
// `pairs`.
// The place of the '_' that parts a lists' key into its lemma and its
// type code (the first: codes hold '_' too, as прозвуча_178da_ does);
// npos for a key without one.
inline size_t lemma_key_cut(std::string_view key) { return key.find('_'); }

// The reviewed table's kept lemma stresses that the lists no longer give
// (a guess the table's corrections retrained moved since the review), as
// lines "<line>: <the kept stress> kept, the lists give <theirs>" (UTF-8):
// the review settled that reading, so the build warns of each.
std::vector<std::string> kept_drift(const std::vector<ReviewedStress>& reviewed, const StressLists& lists);

StressStep add_stress_lists(std::string_view dict_utf8, const std::filesystem::path& folder,
                            const StressOpinion& second = {}, const std::vector<ReviewedStress>* reviewed = nullptr);

// What the step did, as lines for the build's report.
std::string stress_step_summary(const StressStep& step);

}  // namespace wb::start_folder
