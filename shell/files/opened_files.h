// Opened and dropped files, the recent file and the bookmark.
//
// dropped_file loads a text file into a pane: UTF-16 (with its byte-order
// mark, little- or big-endian), UTF-8 (with a byte-order mark,
// or holding the UTF-8 forms of а, е, о, и or of А, Е, О, И), RTF ("{\rtf"
// or "{rtf" at the start), UTF-8 again when the whole file is valid UTF-8
// holding Cyrillic letters, or else Windows-1251 text with any line ends. A
// NUL in the text becomes a blank. Only a regular file is read, through
// open_user_file: a folder, a FIFO, a device, or a path that cannot be
// opened for reading stops it with a box (and is never created). A file
// over kDroppedFileLimit bytes is refused whole and nothing is loaded (in
// maintainer mode a question lets it load whole); the panes take any size
// that is read, so nothing is cut. The main window's result list takes RTF
// only.
//
// The recent file and the bookmark live in the data folder dir_alt as raw
// little-endian UTF-16 without byte-order mark; each is saved through the
// one save path (platform/file_replace.h: a uniquely named temporary,
// flushed with its folder, renamed over the old file), so a failed write or
// a crash leaves the old file whole (a failure says so in a box; the
// program goes on).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/handle_types.h"
#include "platform/regular_file.h"

namespace wb {

// Item of the Bulgarian text window's Options menu that shows the aligner's range.
inline constexpr int kItemCorpusRange = 8216;

inline constexpr std::int64_t kDroppedFileLimit = 52'428'800;  // 50 MiB; exactly this much is accepted

// The one checked open of a file that the user names, drops or opens (see
// platform/regular_file.h): true with `file` open on a regular file. A
// folder, anything else that is no regular file (named for what it is) and
// a path that cannot be opened (with the system's reason) are named in a
// box in the interface's language (shell/files/file_refusals.h), and
// nothing is read.
bool open_user_file(std::u16string_view name, platform::RegularFile& file);
// Reads the opened file whole. More than `limit` bytes (the box names the
// size and the limit) or a read error (the box names the reason): false and
// no bytes.
bool read_user_file(platform::RegularFile& file, std::u16string_view name, std::int64_t limit, std::string& bytes);
// Both: the whole file, or nothing after the box.
std::optional<std::string> load_user_file(std::u16string_view name, std::int64_t limit = kDroppedFileLimit);

// A user's file read whole and checked, not yet loaded.
struct UserFileText {
  std::u16string name;
  std::string bytes;
  std::int64_t limit = kDroppedFileLimit;  // the most it was let hold (more when a maintainer said so)
};
// The file at `path`, else the first of `drop` (the dropped files), opened
// and read as dropped_file reads it (boxes for what cannot be read, the
// question about a very large file). Nothing when neither names a file or
// it was not read. The path is taken whole, however long.
std::optional<UserFileText> read_dropped_file(const std::vector<std::u16string>* drop, const char16_t* path);
// The same file read again as it is now, with the size it was let hold
// (nothing is asked); nothing after the box when it cannot be read.
std::optional<UserFileText> read_dropped_file_again(const UserFileText& read);
// The read file into the pane, which then counts as unmodified (it holds
// what the file holds); it becomes the loaded file (gl_droppedW), and the
// text pane's file (gl_text_fileW) when the pane is the text pane. A pane
// other than the text pane whose text the user changed takes the file as
// one undo step, so that an undo brings that text back; the text pane asks
// first instead (main_commands.h).
void load_dropped_file(UserFileText read, Pane target);
// A file's bytes into the pane by their kind, as load_dropped_file puts
// them, with nothing else changed.
void load_file_bytes(const std::string& bytes, Pane target);
// Both: with a path that file is loaded; without one the first of `drop`
// is. Nothing happens when neither names a file or it cannot be read.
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
