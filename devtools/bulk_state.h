// The process-wide state of a bulk run: the running totals of the folder
// walkers, the current file, the results folder and the report files.
// Totals grow over a whole run and are never reset by the walkers;
// reset_devtools_state() puts everything back (tests, a new run).
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "corpus/run_files.h"

namespace wb {

// Files seen, non-empty files handled, empty files, folders entered.
extern uint32_t fl_ct_global, fl_ct_global_nonzero, fl_ct_global_zero, dir_ct_global;
extern uint64_t sz_global;   // bytes of the files handled
extern uint32_t gl_file_index;  // files read as UTF-8 so far ("%06u" names)

// The file being handled: name in 1251 and in UTF-16.
extern std::string gl_fn_bulk3;
extern std::u16string gl_fn_bulk3_W;

// The file's path and size (for the savers).
extern std::filesystem::path gl_fl_bulk3_path;
extern uint64_t gl_flsz_bulk3;

// Mode 0 of the walker also writes each converted text ("%06u_<name>")
// and its token stream ("_%06u_<name>") into the results folder.
extern uint8_t gl_BigActive;

// The pane walker (dir_to_list_bulk3) takes only files of 100,000 bytes
// or more.
extern uint8_t gl_low_limit_100000_bulk;

// Where the modes write their files: gl_dir_res, and the folder-run report
// gl_fl_stat (corpus/run_files.h).

// Report files (written only when open). gl_fl_stat is the folder-run
// report; the others hold the per-file statistics of mode 0.
extern std::FILE* gl_fl_stat2;        // missing words of list a
extern std::FILE* gl_fl_stat_unique;  // distinct words per file
extern std::FILE* gl_fl_stat3;        // top words
extern std::FILE* gl_fl_stat4;
extern std::FILE* gl_fl_stat5;
extern std::FILE* gl_fl_stat51;       // opened with gl_fl_stat5
extern std::FILE* gl_fl_stat55;

// The collection files of save_from_bulk_a (see bulk_savers.h).
extern std::vector<std::FILE*> gl_fl_bulk3_XXX;

// What is left of each word's quota of context lines (list b), by word.
extern std::map<std::string, long> gl_b_quota;

// Files the last bulk tokeniser or walker cut short, with what was done.
extern uint32_t gl_bulk_tables_full;

void reset_devtools_state();

}  // namespace wb
