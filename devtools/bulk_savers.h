// What a bulk run keeps of the file the walker handled last (gl_fn_bulk3),
// in the results folder gl_dir_res:
//
// save_from_bulk_LEFT      the main window's left pane as "<name>.txt"
//                          (1251, 0x7F for what 1251 lacks; CR LF when the
//                          file had CR LF, else the file's own line end)
//                          and "<name>.rtf"; in stress mode the right pane
//                          as "<name>_RIGHT.txt" and "_RIGHT.rtf" too.
// save_from_bulk_LEFT_missing  the file filed under its word statistics:
//                          G4 slots 12 and 13, a line in gl_fl_stat, empty
//                          marker files in "all" (and "log_all" with a copy
//                          of the file when `all` is given) and, when few
//                          of its words are unknown, in "few1".."few4".
// save_from_bulk_a         context lines of the words of list `a` (at most
//                          200 per word per call, and as many as the word's
//                          quota in list `b` allows over the whole run) into
//                          the collection file chosen by the CRC-32 of the
//                          lower-cased word: "<word>|<alias9 of files
//                          seen>/<line>\r\n".
//
// The collection files are opened by open_bulk_collections (10 files
// "collection_00.txt" .. "_09.txt" in the results folder, appended to) and
// saved by close_bulk_collections through the one save path: a file that
// cannot be saved is named in a box and keeps its earlier lines. Without
// them save_from_bulk_a says so in a box and writes nothing.
#pragma once

#include <cstdint>
#include <filesystem>

namespace wb {

inline constexpr int kBulkCollections = 10;
inline constexpr int kContextLinesPerWord = 200;

void save_from_bulk_LEFT();
void save_from_bulk_LEFT_missing(uint32_t missing, uint32_t words, int sum, int max, int64_t all);
void save_from_bulk_a();

bool open_bulk_collections(const std::filesystem::path& folder);
bool close_bulk_collections();  // false when one could not be saved
void forget_bulk_collections();  // drops the handles and names unsaved (tests)

// The quotas of list b as save_from_bulk_a keeps them (tests).
int bulk_b_quota(const char* word);

}  // namespace wb
