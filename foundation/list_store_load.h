// Loading the word-list store at start-up: fill_arl_arrays and the start-up
// steps around it (run state, allocation, loading, word forms, size advice).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

namespace wb {

// 1 when the list b_bulgarian and the word-form dictionary differ in size:
// then the spelling counts the forms as words too. Set by load_store after
// the word-form loader, through set_bulgarian_cut (which returns it), the
// rule a caller that loads the forms itself uses as well.
extern uint8_t gl_fg_bulg_cut;
uint8_t set_bulgarian_cut(long word_forms);

// Loads every general list, translation set, sentence set and English list
// from `data_folder` (the translation and sentence sets from its "__c"
// subfolder when packed, else "c"; from the data folder itself when that
// subfolder is missing). packed = 1 reads "_<name>.d", 0 (maintainer mode)
// "<name>.txt". The stores must be allocated and empty. Returns 29.
//
// A store that the lists outgrow (the slots in use reach the capacity of
// MAX_TOKENS_IN_ALL_DICTIONARIES or MAX_TOKENS_IN_SENTENCE_DICTIONARIES; 0
// or less: no limit) grows to fit, and at the end one "Oops!" box per store
// names the setting, the first list that did not fit and the value to put
// in settings.txt; the load goes on.
int fill_arl_arrays(int packed, const std::filesystem::path& data_folder);
// The same, the stores sized first (allocate_list_store) only when the lists
// are read: a store from the folder's image comes with its own, and sizing
// one the image replaces would only clear memory to give it back.
int fill_arl_arrays(int packed, const std::filesystem::path& data_folder, long word_capacity,
                    long sentence_capacity);

// Forgets what the last fill_arl_arrays found (tests and store reset).
void reset_store_load_state();

struct StoreStartup {
  std::filesystem::path data_folder;  // dir_alt
  bool maintainer = false;            // REGKEY holds the maintainer code
  // Completes the inflection types and loads the word-form dictionary;
  // returns the number of word forms (bgmul_ct). Optional.
  std::function<long()> load_word_forms;
  // Loads the scanned-page lists (and the maintainer clean-up). Optional.
  std::function<void()> load_scanned_pages;
};

struct StoreStartupReport {
  long lists_loaded = 0;      // general lists with pairs
  long sets_loaded = 0;       // translation sets with pairs
  long english_loaded = 0;    // English lists with pairs
  long sentence_sets_loaded = 0;
  long words = 0;             // arl_nd after loading
  long sentences = 0;         // arl3_nd after loading
  long word_forms = -1;       // bgmul_ct, -1 when no loader was given
  uint8_t bulg_cut = 0;       // b_bulgarian count differs from the word forms
  int64_t store_us = 0;       // time to allocate and fill the store
  int64_t forms_us = 0;       // time of the word-form loader
};

// The store part of the start-up, in order: run state (isCopyTranslate_gl,
// arl_nd, arl3_nd), allocation with the capacities of the settings keys,
// fill_arl_arrays, the word-form loader, the size advice boxes, the
// scanned-page loader. Writes progress and count lines to standard error.
StoreStartupReport load_store(const StoreStartup& startup);

// Runs a word-form loader into the report: its count, its time and the
// b_bulgarian cut. load_store does it with StoreStartup::load_word_forms;
// a start that loads the forms later calls it then.
void load_word_forms_into(StoreStartupReport& report, const std::function<long()>& load);

// The size-advice boxes (start-up goes on after them). In ordinary mode
// the room maintainer mode would reserve for the lists last loaded is
// not counted as too big.
void show_size_advice(bool maintainer);

}  // namespace wb
