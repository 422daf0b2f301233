// A start folder of wordbench made from plain language data: the Bulgarian
// word list with frequency ranks, the English word lists, the
// English-Bulgarian dictionary and an induced word-form dictionary.
//
// Layout written (every list packed, as ordinary mode reads it):
//   settings_common.txt, settings.txt    the templates, with the store's
//                                        capacity set to what the lists need
//                                        and the deeper suggestion pass on
//   alt/_b_bulgarian.d                   every Bulgarian word; the value is
//                                        its frequency rank (1 = most
//                                        frequent) when a source shows it
//                                        or one of its lemma's forms
//   alt/_wl_english.d                    English words that begin in lower
//                                        case, with their frequency ranks
//   alt/_wl_surname.d                    English words with a capital first
//                                        letter (names and places)
//   alt/_wl_abbreviation.d               English words in capitals only
//   alt/_b_en_bg.d                       the English-Bulgarian dictionary
//   alt/_b_bulgarian_comma1.d, ...       the lists of the report's checks
//                                        (report_lists.h)
//   alt/bgtypes2/_a2.txt, _a3.d          the induced lemma list
//   alt/__c/_c_c11.d, ...               translation sets made from the
//                                        dictionary (translation_sets.h)
//   alt/__c/_csb_11_(9_end).1.d          sentence pairs of the programs'
//                                        message catalogues (bulk list 1)
//   alt/__c/_csb_12_(good_9).1.d         the ISO code names (bulk list 2)
//   alt/set.txt                          the run counter at 0 runs (only when
//                                        the folder has none yet)
// Lists are sorted as the store sorts them (cmp_alpha2) with a total order
// behind it, so the same inputs give the same bytes.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "tools/start_folder/catalogue_pairs.h"
#include "tools/start_folder/lemma_induction.h"
#include "tools/start_folder/pack_words.h"
#include "tools/start_folder/report_lists.h"

namespace wb::start_folder {

struct FolderInputs {
  std::string bulgarian_words;            // UTF-8, one word a line
  std::string english_words;              // UTF-8, one word a line
  std::string en_bg_list;                 // Windows-1251 list file (key value lines)
  std::vector<std::string> corpus;        // UTF-8 running texts (prose)
  std::vector<std::string> message_texts; // UTF-8 translations of program messages
  std::string settings_common, settings;  // Windows-1251 settings templates
  std::vector<InducedLemma> closed_words;  // lemmas with their types given (closed_words.h)
  std::vector<InducedLemma> irregular;     // irregular lemmas with their types (lemma_lists.h)
  // The forms written by hand beside them (1251): words of b_bulgarian,
  // which the word lists may lack (знал of зная).
  std::vector<std::string> irregular_forms;
  // Verbs without an object, and perfective verbs without a prefix (1251).
  std::unordered_set<std::string> intransitive, perfective;
  std::string english_irregular_verbs;    // UTF-8 (translation_sets.h)
  std::string english_irregular_nouns;    // UTF-8 (translation_sets.h)
  std::string function_words;             // UTF-8 (translation_sets.h)
  std::string affix_rules, affix_words;    // UTF-8 .aff and .dic texts grouping the forms (or empty)
  // Message catalogues as msgunfmt prints them: the programs' and the ISO
  // code names' (iso-codes), each in name order.
  std::vector<std::string> program_catalogues, code_catalogues;
  // Frequency data beside the texts (each may be missing): word lists
  // ordered by frequency, the most frequent first, one word a line
  // (UTF-8), and word counts as JSON ([{"word": .., "count": ..}, ..]).
  std::vector<std::string> bulgarian_ordered, english_ordered, english_counts_json;
  // The report's lists (report_lists.h; the word list and the closed-class
  // words are taken from above) and the abbreviations b_bulgarian takes.
  ListSources lists;
  std::vector<ListEntry> abbreviations;
  // When not 0: the report's rank tables, this many words of each language.
  size_t rank_table_rows = 0;
};

struct FolderReport {
  long bulgarian_words = 0;   // entries of b_bulgarian
  long ranked_words = 0;      // of them with a rank
  long inherited_ranks = 0;   // of them ranked through their lemma alone
  long unborne_forms = 0;     // forms real text does not bear out, ranked through no lemma
  long english_ranked = 0;    // entries of wl_english with a rank
  long corpus_tokens = 0;     // Cyrillic words in the texts
  long corpus_distinct = 0;   // distinct words (folded) in the texts
  long english_words = 0, english_names = 0, english_abbreviations = 0;
  long en_bg_entries = 0;
  long translation_sets = 0, translation_entries = 0;  // rows written, entries in them
  long translations_left_out = 0;  // no row of their group or its further sets took them
  std::string first_left_out;      // "key translation" of the first (1251)
  long skipped_words = 0;     // words Windows-1251 cannot hold
  std::vector<std::pair<std::string, long>> report_lists;  // name, entries written
  long capacity = 0;          // MAX_TOKENS_IN_ALL_DICTIONARIES written
  PairCounts program_pairs, code_pairs;  // sentence pairs of the two bulk lists
  long sentence_capacity = 0; // MAX_TOKENS_IN_SENTENCE_DICTIONARIES written
  InductionResult induction;  // lemmas included
  std::unordered_map<std::string, long> ranks;  // folded 1251 word -> rank
  std::unordered_map<std::string, long> pack_ranks;  // the same, in the order a recorded pack takes words
  PackEvidence pack_evidence;  // what that order rests on
  std::string rank_tables;    // the best-ranked words with their figures (UTF-8)
  std::vector<std::pair<std::string, double>> phases;  // what took how long (seconds), in order
};

// A step of the caller's that needs only the induced lemmas (the build
// asks espeak-ng about them there): it runs beside the folder's own steps
// once the induction has ended and has ended when the folder is written.
using LemmaStep = std::function<void(const std::vector<InducedLemma>& lemmas)>;

// Writes the folder (created when missing; files of the layout above are
// replaced). Returns what it wrote; a file that cannot be written ends in
// an exception (std::runtime_error naming it), and so does what the
// caller's step throws.
FolderReport write_start_folder(const FolderInputs& in, const std::filesystem::path& folder,
                                const InductionOptions& options = {}, const LemmaStep& beside_lemmas = {});

// The settings text with `key` set to `value`: the key's line replaced, or
// a new line put where the sorted keys (without regard to case) want it.
std::string set_setting(const std::string& settings_1251, const std::string& key,
                        const std::string& value);

// A list text (1251, "key value" lines) packed as "_name.d" files hold it.
std::string packed_list(const std::string& text_1251);

// The list text of the entries in the store's order (as every list of the
// folder is written), repeated entries once.
std::string sorted_list_text(const std::vector<ListEntry>& entries);

}  // namespace wb::start_folder
