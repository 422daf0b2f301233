// The one checked read of every file a run is told to read: input texts
// (-f and the names of a list), list files (-fl), dictionaries (-d) and the
// configuration file. Only a regular file is read (symbolic links
// followed): a folder, a device (never ending, as /dev/zero) and a FIFO
// (which may never be written) are named for what they are without waiting
// on them, and each kind of file is read up to a size named in the message
// that refuses a larger one, so that no name makes the run's memory grow
// without end.
//
// A list file alone may also be a pipe that a program writes (`-fl <(find
// ...)`, -fl /dev/stdin, and "-", standard input whatever it is): it is read
// as its writer writes, until the writer closes it, within the same size; a
// line longer than a path can be ends the read at once. A FIFO made in a
// folder, which no program may ever write, is refused at once as for the
// other files. A list without a name in it is refused too: the run would
// have nothing to read.
//
// The files a run reads are also known by their identity (device and
// inode), so that no output is written over one of them by any name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_identity.h"

namespace wb::murcli {

inline constexpr std::int64_t kMiB = std::int64_t{1} << 20;
// Input text (-f, and -i's standard input).
inline constexpr std::int64_t kTextFileLimit = 256 * kMiB;
// Dictionaries and list files.
inline constexpr std::int64_t kSideFileLimit = 64 * kMiB;
// A sound clip of an {{audio=FILE}} tag.
inline constexpr std::int64_t kClipFileLimit = 256 * kMiB;
// The configuration file: one option a line.
inline constexpr std::int64_t kConfigFileLimit = 1 * kMiB;
// The longest file name a list line may hold, in UTF-8 bytes (PATH_MAX
// less its terminating zero).
inline constexpr std::size_t kLongestPath = 4095;

enum class FileProblem : std::uint8_t {
  none,
  not_found,
  folder,
  device,       // a character or block device
  not_regular,  // a FIFO, a socket
  too_large,
  unreadable,   // no permission, a read error
  long_line,    // a list line longer than a path can be
  no_names,     // a list without a file name in it
};

// "not found", "is a folder", "is a device", "is not a regular file", "is
// too large (over 64 MiB)", "cannot be read", "has a line longer than a
// path can be", "holds no file names".
std::string problem_text(FileProblem problem, std::int64_t limit);
// "<subject> <problem_text>: <name without its folder>" (the bare message
// when that is empty), the form of every refusal of a file.
std::string problem_message(std::string_view subject, FileProblem problem, std::int64_t limit,
                            const std::string& path);

// What the name is, without reading it: none for a regular file of at most
// limit bytes.
FileProblem check_regular_file(const std::string& path, std::int64_t limit);

// The whole file when it is a regular file of at most limit bytes; bytes
// are left empty on any problem.
FileProblem read_regular_file(const std::string& path, std::int64_t limit, std::string& bytes);

// Watches bytes of a list as they arrive (a pipe's in blocks of any size):
// trips on a run of more bytes without CR or LF than any line of a path
// can take in any of the list's encodings (UTF-16 included). The verdict
// does not depend on how the bytes were cut into blocks.
class ListLineGuard {
 public:
  static constexpr std::size_t kRunLimit = 4 * (kLongestPath + 1);
  // False once a run is too long.
  bool take(std::string_view block);

 private:
  std::size_t run_ = 0;
  bool tripped_ = false;
};

// The names a list file's bytes hold: each non-empty line, unchanged (a
// byte-order mark selects UTF-8 or UTF-16, else the ANSI code page).
// long_line, with names left empty, when a line is longer than a path can
// be (kLongestPath UTF-8 bytes).
FileProblem list_file_names(std::string_view bytes, std::vector<std::u16string>& names);

// A list file read through the checks above: a regular file, a pipe or
// "-", within kSideFileLimit; the names are appended only when the whole
// list was read, and no_names when it held none.
FileProblem read_list_file(const std::string& path, std::vector<std::u16string>& names);

using FileIdentity = platform::FileId;
// The identity of a regular file (links followed); nothing for a missing
// name or anything else: only a regular file's contents can be written
// over.
std::optional<FileIdentity> identity_of(const std::string& path);
std::optional<FileIdentity> identity_of_descriptor(int fd);

}  // namespace wb::murcli
