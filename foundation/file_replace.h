// Whole-file saves that never leave a half-written file, through the one
// save path of platform/file_replace.h: the bytes go to a uniquely named
// temporary file in the same folder, flushed to disk, which then replaces
// the file by a rename. On failure the old file stays as it was.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/file_replace.h"

namespace wb {

// Writes a whole file through a temporary file in its folder and a rename;
// on failure the old file stays and the reason is given.
using platform::save_file_replacing;

// The same; a failure is shown in a box ("Cannot save <file>, reason: ...
// The old file is kept.") and false returned. These savers serve the
// program's own files and its results: a FIFO, a socket or a device in the
// file's place is named (platform/regular_file.h) and never written, so
// that no save waits on a FIFO for a reader.
bool save_file_or_say(const std::filesystem::path& file, std::string_view bytes);

// Saves a file after its backup copy (platform::save_file_with_backup: a
// failure keeps the previous backup); either in the way is named as above;
// a failure is shown in the same box,
// naming the file that could not be saved, and false returned.
bool save_with_backup_or_say(const std::filesystem::path& file, std::string_view bytes,
                             const std::filesystem::path& backup, std::string_view backup_bytes);

// Adds bytes at the end of a file through a whole new copy; a failure (or a
// file that cannot be read) is shown in the same box and false returned.
bool append_file_or_say(const std::filesystem::path& file, std::string_view bytes);

// A stream whose fclose puts the file in place (platform::open_save_stream),
// under a 1251 or UTF-16 name; null with errno set when it cannot start.
std::FILE* open_save_stream_a(const char* name_1251);
std::FILE* open_save_stream_w(const char16_t* name);

// A save that cannot start is said at once with the box of a failed close
// (closefile's "ERROR: Can't close the <name> file, reason: ..., (errno =
// ...)"): it loses the same new contents, and the old file stays. Returns
// `f`; null `f` is taken with errno as its open left it. `name` is 1251.
std::FILE* said_unless_open(std::FILE* f, const char* name);
// open_save_stream so said when it cannot start.
std::FILE* open_save_stream_or_say(const std::filesystem::path& file, const char* name);

}  // namespace wb
