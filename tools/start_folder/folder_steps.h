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
  Frequencies word_figures;  // each form with its lemma's totals
  Frequencies english_frequencies;  // the English words' use, for the translation sets

 private:
  std::chrono::steady_clock::time_point last_phase_;
};

// The Bulgarian words, the words of the texts and the frequencies.
void read_bulgarian_words(FolderBuild& b);
// The lemmas induced from the words and the lemma files.
void write_lemma_files(FolderBuild& b, const InductionOptions& options);
// The ranks (the lemmas pass theirs on to their forms) and b_bulgarian.
void write_bulgarian_list(FolderBuild& b);
// wl_english, wl_surname and wl_abbreviation with their ranks.
void write_english_lists(FolderBuild& b);
// The English-Bulgarian dictionary as the converter wrote it.
void write_en_bg_dictionary(FolderBuild& b);
// The lists of the report's checks.
void write_report_lists(FolderBuild& b);
// The translation sets of the dictionary (in alt/__c, made here).
void write_translation_sets(FolderBuild& b);
// The bulk sentence lists from the message catalogues, programs first.
void write_sentence_pairs(FolderBuild& b);
// The settings with the store's capacities, and the run counter.
void write_settings(FolderBuild& b);

}  // namespace wb::start_folder
