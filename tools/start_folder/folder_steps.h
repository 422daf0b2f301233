// The steps write_start_folder takes, in its order, over one shared build
// state: each reads what the earlier ones left and adds to the report.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

#include "tools/start_folder/start_folder.h"
#include "tools/start_folder/word_ranks.h"

namespace wb::start_folder {

struct FolderBuild {
  FolderBuild(const FolderInputs& inputs, const std::filesystem::path& to);
  // Notes the time since the last phase under `name` in the report.
  void phase(const char* name);

  const FolderInputs& in;
  std::filesystem::path folder, alt;
  FolderReport report;
  long pairs = 0;           // word pairs of the store's lists written so far
  long sentence_pairs = 0;  // pairs of the bulk sentence lists
  // The Bulgarian words (1251), each folded, and the folded ones as a set.
  std::vector<std::string> bulgarian, folded;
  std::unordered_set<std::string> known;
  // The running texts: prose, program messages and both together.
  WordCounts prose, messages, counts;
  std::vector<FrequencySource> sources;
  Frequencies frequencies;
  std::vector<std::vector<std::string>> families;  // the lemmas' forms (lemma_families)
  Frequencies word_figures;  // each form with its lemma's totals
  Frequencies english_frequencies;  // the English words' use, for the translation sets

 private:
  std::chrono::steady_clock::time_point last_phase_;
};

// The Bulgarian words, the words of the texts and the frequencies.
void read_bulgarian_words(FolderBuild& b);
// The lemmas induced from the words and the lemma files
// (induce_folder_lemmas, then write_lemma_file_pair).
void write_lemma_files(FolderBuild& b, const InductionOptions& options);
void induce_folder_lemmas(FolderBuild& b, const InductionOptions& options);
void write_lemma_file_pair(const FolderBuild& b);
// The ranks (the lemmas pass theirs on to their forms) and b_bulgarian:
// add_lemma_figures, then write_ranked_bulgarian.
void write_bulgarian_list(FolderBuild& b);
void add_lemma_figures(FolderBuild& b);
// The order the recorded pack takes words in (pack_words.h): it reads the
// figures as the induction left them and the English words' use
// (write_english_lists), so it may run beside write_ranked_bulgarian.
void add_pack_ranks(FolderBuild& b);
void write_ranked_bulgarian(FolderBuild& b);
// wl_english, wl_surname and wl_abbreviation with their ranks.
void write_english_lists(FolderBuild& b);
// The English-Bulgarian dictionary as the converter wrote it.
void write_en_bg_dictionary(FolderBuild& b);
// The lists of the report's checks.
void write_report_lists(FolderBuild& b);
// The translation sets of the dictionary (in alt/__c, made here): the
// files and their counts (make_translation_sets, which only reads the
// build state), then the counts added (add_translation_counts). They need
// the lemma figures and the English frequencies.
struct TranslationCounts {
  long entries = 0, sets = 0, left_out = 0;
  std::string first_left_out;
};
void write_translation_sets(FolderBuild& b);
void make_translation_sets(const FolderBuild& b, TranslationCounts& counts);
void add_translation_counts(FolderBuild& b, const TranslationCounts& counts);
// The bulk sentence lists from the message catalogues, programs first.
void write_sentence_pairs(FolderBuild& b);
// The settings with the store's capacities, and the run counter.
void write_settings(FolderBuild& b);

}  // namespace wb::start_folder
