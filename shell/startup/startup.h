// The start-up sequence of wordbench up to (not including) the windows.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "foundation/list_store_load.h"

namespace wb {

struct StartupOptions {
  std::filesystem::path start_folder;  // holds the settings files and alt/
  std::FILE* log = stderr;             // progress lines; null for none
  // The system ANSI code page. Our conversions use our own 1251 tables, so
  // the machine's locale never changes text; the check stays for callers
  // that want to warn about another code page.
  std::string code_page = "1251";
  // Runs after the tables and interface texts, before the folders and the
  // data (the windowed program's titles, instance check and splash).
  std::function<void()> before_data;
  // Called as each step ends, with its name.
  std::function<void(const char*)> step_done;
  // The main text table and the Bulgarian text table (unless the corpus
  // edition's window needs it at once) are left to make_later_text_tables:
  // a start that shows its windows first.
  bool text_tables_later = false;
  // The word-form dictionary is left to load_later_word_forms (outside
  // maintainer mode and without the info window at start, whose runs come
  // before that); the inflection types are completed as ever.
  bool word_forms_later = false;
  // This start's count is saved by save_later_run_count: the save waits
  // for the disk twice (the file, then its folder), and the windows need
  // only the count.
  bool run_count_saved_later = false;
};

struct StartupReport {
  StoreStartupReport store;
  bool word_forms_left = false;  // for load_later_word_forms
  int random_start = 0;     // the number drawn from 12,100 to 12,600
  int64_t total_us = 0;     // elapsed time of the whole start-up
};

// Shows the code-page box when the code page is not 1251; start-up goes on.
// Returns 1 when the box was shown.
int check_code_page(const std::string& code_page);

// Sorts the compiled-in word tables of the stress and clause rules once, so
// that every later look-up searches them by bisection.
void sort_compiled_word_tables();

// Runs the start-up in its fixed order: time bases, code page, settings,
// live copies and limits, character classes and codec tables, folders, the
// word-list store, the counting sets and the CRC table. A fatal error of a
// loader (a capacity fault, a missing or damaged file) comes back here: its
// box is shown and the process ends with its exit code.
StartupReport wordbench_startup(const StartupOptions& options);

// The text tables a start with text_tables_later left: the Bulgarian text
// table when LOAD_SMAKE2 asks for it, then the main one. A table that
// exists (a run made it meanwhile) is kept as it is.
void make_later_text_tables();

// The word forms a start left (report.word_forms_left): loaded, counted
// into the report and compared with b_bulgarian as the start does.
void load_later_word_forms(StartupReport& report);

// gl_dir_customdic, gl_dir_wav77, gl_dir_wav78 (base/folders.h) are set here.

// Splitter drag state, cleared at start-up.
extern uint8_t gl_xSizing, gl_ySizing;
// The processor clock at entry.
extern long gl_start_time_prog3;
// The LOCALE key as read. Kept for callers that report it; case folding
// uses our own Windows-1251 tables and never the C locale.
extern std::string gl_locale_name;

}  // namespace wb
