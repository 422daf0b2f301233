// The bulk folder walker: every file of a folder tree read, its kind
// decided (foundation/file_kind.h) and handled by a mode, one file at a
// time, or in mode 0 several at once on worker threads whose outputs come
// out in the walk's order (set_walk_workers below):
//
//   0      statistics: the bulk tokeniser's counting, then per file the
//          distinct-word line (gl_fl_stat_unique), the name into G4 slot 12,
//          the words of list `a` the file lacks (gl_fl_stat2) and the
//          top-word lines (gl_fl_stat3, 4, 5 with 51 and 55)
//   5      conversion check of UTF-8 files to 1251: files with characters
//          1251 lacks are written as "(ANSI)", "(ANSI2)" (nearest letters)
//          and the UTF-8 original; every other UTF-8 file must come back
//          from 1251 to UTF-8 byte for byte, and every ANSI file from UTF-8
//          to 1251 (counted in the result)
//   6, 8   text up to the information block; 7 language class (a copy of
//          the file under its class name); 9 ANSI to UTF-8; 10 UTF-8 to ANSI
//   other  the bulk tokeniser in that mode
//
// Listings are sorted by name (byte order), so runs repeat; in each folder
// its files come before its subfolders. A folder that cannot be entered and
// an entry that cannot be examined are reported (to gl_fl_stat and the log,
// the entry also in a box) and skipped; the walk goes on. Symbolic links
// are followed, each folder and file read once (a loop is named and not
// walked again); a link that leads nowhere and an entry that is neither
// file nor folder are named and left out. Files the modes write go to
// gl_dir_res through the one save path, never beside their input, under
// names shortened to fit (fitted_names.h) and kept apart when two inputs
// share a name (result_names.h); the results folder itself is left out of
// the walk when it lies in a walked tree. The process's current folder is
// never changed.
//
// Files are read by their kind: UTF-16 by its byte-order mark and, outside
// the pane walk, RTF through our reader are taken as UTF-8 text (a damaged
// RTF file is read in part and named); binary files are skipped and named;
// a NUL byte inside a text is read as a blank (named in gl_fl_stat) except
// in the modes that convert bytes (5, 9). A text cut short at
// MAX_WORDS_IN_FILE is named.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "platform/file_identity.h"

namespace wb {

struct WalkTotals {
  uint64_t files = 0, bytes = 0;            // handled in the top call's tree
  uint32_t unreadable = 0;                  // folders and entries skipped
  uint32_t round_trip_ok = 0, round_trip_failed = 0, lacking_1251 = 0;  // mode 5
  uint32_t binary_skipped = 0;              // binary files (listed in gl_fl_stat)
  // What the walk did not read whole, each named in gl_fl_stat and the
  // log: binary files, links that lead nowhere, entries that are neither
  // file nor folder, damaged RTF files read in part, texts cut short at
  // MAX_WORDS_IN_FILE.
  uint32_t left_out = 0;
  // Folders and files walked, by which file they are (device and inode):
  // a link is followed once, and a folder or file reached again (a loop, a
  // hard link, a second mount) is not read again.
  std::set<platform::FileId> walked;
};

// Where the walk's log lines (1251, as in gl_fl_stat) go; stderr (in
// UTF-8) by default.
void set_walk_log(std::function<void(const std::string&)> log);

// Test fault: folders the predicate names cannot be listed (EACCES), as a
// folder without permission would be for a user that is not root.
void set_walk_listing_fault(std::function<bool(const std::filesystem::path&)> refuse);

// Mode 0 (statistics) reads, converts and counts files on `workers`
// threads at once (0, the default: one for each processor this process
// may use; 1: one file at a time on the walk's own thread). Whatever the
// number, each file's report lines, log lines, boxes and counts come out
// at its turn in the walk's order, so the outputs are the same byte for
// byte. With the file hook or gl_BigActive set, files go one at a time.
void set_walk_workers(unsigned workers);
unsigned walk_workers();  // the number a statistics walk uses now

// Runs after each file a walk has handled (in the tokenising modes the
// main token table then holds the file's tokens); null: none.
void set_walk_file_hook(std::function<void()> hook);

// The bytes of the files handled in that folder (subfolders not included).
uint64_t dir_to_list_bulk_context234(const std::filesystem::path& folder, int mode, WalkTotals* totals = nullptr);

// The pane walker: every file of the tree, in the same order, replaces the
// text of the main window's text pane (hBigReRight), whose change
// notification runs the usual analysis: an RTF file as RTF, a file with
// the UTF-8 mark or Cyrillic UTF-8 as UTF-8 (the mark skipped), any other
// as 1251 text. The text flags of the loaded file are set; the main
// window's title shows the running size, the folder, the name and the size,
// and pending messages go through after each title, so an Esc (gl_cancel)
// stops the walk. With gl_low_limit_100000_bulk, files under 100,000 bytes
// are passed over uncounted.
uint64_t dir_to_list_bulk3(const std::filesystem::path& folder, WalkTotals* totals = nullptr);

// Not text, as the walks skip it: a NUL byte in the first
// kBinaryProbeBytes, a UTF-16 or UTF-32 byte-order mark (UTF-16 is decoded
// before this test), or more than one byte in eight there a control byte
// other than a tab, a line end or a page break.
inline constexpr size_t kBinaryProbeBytes = 8192;
bool looks_binary(std::string_view bytes);

// 1251 form of UTF-8 text: one byte per UTF-16 unit, 0x7F for what 1251
// lacks; `lacking` set when there was any.
std::string utf8_to_1251_marked(std::string_view utf8, bool* lacking);
std::string utf16_to_1251_marked(std::u16string_view wide, bool* lacking);

}  // namespace wb
