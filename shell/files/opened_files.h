// Opened and dropped files, the recent file and the bookmark.
//
// dropped_file loads a text file into a pane: UTF-16 (with its byte-order
// mark, little- or big-endian), UTF-8 (with a byte-order mark,
// or holding the UTF-8 forms of а, е, о, и or of А, Е, О, И), RTF ("{\rtf"
// or "{rtf" at the start), UTF-8 again when the whole file is valid UTF-8
// holding Cyrillic letters, or else Windows-1251 text with any line ends. A
// file over kDroppedFileLimit bytes is refused and nothing is loaded; a
// folder, or a path that cannot be opened for reading, stops it with a box
// (and is never created). The main window's result list takes RTF only.
//
// The recent file and the bookmark live in the data folder dir_alt as raw
// little-endian UTF-16 without byte-order mark; each is saved through the
// one save path (platform/file_replace.h: a uniquely named temporary,
// flushed with its folder, renamed over the old file), so a failed write or
// a crash leaves the old file whole (a failure says so in a box; the
// program goes on).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/handle_types.h"

namespace wb {

// Item of the Bulgarian text window's Options menu that shows the aligner's range.
inline constexpr int kItemCorpusRange = 8216;

inline constexpr std::int64_t kDroppedFileLimit = 52'428'800;  // 50 MiB; exactly this much is accepted
inline constexpr std::size_t kDroppedPathMax = 260;

// With a path that file is loaded; without one the first of `drop` (the
// dropped files) is. Nothing happens when neither names a file.
void dropped_file(const std::vector<std::u16string>* drop, Pane target, const char16_t* path);

void save_recent_file();
// The recent file's path; empty when there is none.
std::u16string read_recent_file();

// Opens a help page of the start folder in the browser; a page that is
// not there is named in a box.
void open_help_page(const char* name);

void save_bookmark();
void load_bookmark();

}  // namespace wb
