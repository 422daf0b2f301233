// Reading a file that a user names, drops or opens, without ever waiting on
// it: the one checked open of every path that loads such a file.
//
// open() opens the path read-only and non-blocking, so a FIFO without a
// writer, a terminal or another device never holds the window up, then asks
// the open descriptor what it is (fstat: what is checked is what gets read)
// and keeps it only when it is a regular file. A folder and anything else (a
// FIFO, a device, a socket) are told apart so that callers can name them; a
// path that cannot be opened keeps the system's error number.
//
// read_all() reads the file from its start to its end, up to a limit: a
// file that grew past the limit after it was opened is refused whole
// (ReadEnd::too_large), never cut. Symbolic links are followed.
//
// The program's own files (its settings, lists, word forms, images, packs,
// caches, logs and counters) are opened the same way, through
// open_own_file: one that is there but is no regular file is never waited
// on nor read, and is named in a box; the program goes on without it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace wb::platform {

enum class FileOpen : std::uint8_t {
  regular,      // open and readable
  failed,       // could not be opened: error() says why
  folder,       // a folder (nothing is kept open)
  not_regular,  // a FIFO, a device, a socket: nothing is kept open
};

// What a path that is no regular file is, so that a box can name it.
enum class SpecialFile : std::uint8_t { none, folder, fifo, socket, char_device, block_device, other };

// "a folder", "a FIFO", "a socket", "a device", "not a regular file": what
// a message calls it.
const char* special_file_words(SpecialFile kind);

enum class ReadEnd : std::uint8_t { whole, too_large, failed };

class RegularFile {
 public:
  RegularFile() = default;
  ~RegularFile();
  RegularFile(RegularFile&& other) noexcept;
  RegularFile& operator=(RegularFile&& other) noexcept;
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  FileOpen open(const std::filesystem::path& path);
  // Reads the whole file into `bytes` (replacing what it held). More than
  // `limit` bytes: too_large, and `bytes` is left empty. A read error:
  // failed, with error() set, and `bytes` left empty.
  ReadEnd read_all(std::string& bytes, std::int64_t limit);
  // A stdio stream ("rb") over the open file, at its start; the object
  // gives the file up to it. Null (errno set) when none is open.
  std::FILE* release_stream();
  void close();

  FileOpen state() const { return state_; }
  // After open(): what the path is when it is a folder or not_regular
  // (none for a regular file and a path that could not be opened).
  SpecialFile special() const { return special_; }
  int error() const { return error_; }              // errno of the failed open or read
  std::int64_t size() const { return size_; }       // when it was opened
  bool is_open() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
  FileOpen state_ = FileOpen::failed;
  int error_ = 0;
  std::int64_t size_ = 0;
  SpecialFile special_ = SpecialFile::none;
};

// What open_own_file found.
enum class OwnFile : std::uint8_t {
  regular,      // open in `file`
  missing,      // no file of that name: the caller's defaults hold
  not_regular,  // a folder, a FIFO, a device or a socket: named in the box
  failed,       // could not be opened (no permission...): file.error() says why
};

// Opens one of the program's own files for reading. One that is there and
// is no regular file is named in an "Oops!" box: "<path> is not a regular
// file (a folder, a FIFO, a device or a socket): the program neither reads
// nor writes it, and goes on without it."
OwnFile open_own_file(const std::filesystem::path& path, RegularFile& file);
// The whole of such a file (up to `limit` bytes); nothing when it is
// missing, no regular file (named), cannot be read or is larger.
std::optional<std::string> read_own_file(const std::filesystem::path& path,
                                         std::int64_t limit = INT64_MAX);
// The own files that grow as the program is used (the search log, the
// user's lists and their backups, the add files, the test range) are never
// read whole without a bound: up to kGrowingFileLimit unless a caller
// gives its own.
inline constexpr std::int64_t kGrowingFileLimit = std::int64_t{64} << 20;
// A stdio stream ("rb", at its start) over an own file that is made empty
// when missing, as an "ab+" open would make it. Null with errno set when it
// cannot be made or opened; one that is no regular file, or one larger
// than `limit` (these files grow as the program is used: the user's lists,
// the add files, the work list), is named in the box and gives EINVAL.
std::FILE* open_own_file_made(const std::filesystem::path& path, std::int64_t limit = kGrowingFileLimit);

enum class Overgrown : std::uint8_t {
  refuse,  // a larger file is not read
  tail,    // a larger file gives its last `limit` bytes, from a line start
};
// Such a file read: nothing when it is missing, no regular file (named by
// open_own_file) or cannot be read. One larger than `limit` is named in an
// "Oops!" box: "<path> is larger than 64 MiB: it is not read." or "...:
// only its last 64 MiB are read."
std::optional<std::string> read_growing_file(const std::filesystem::path& path, Overgrown how,
                                             std::int64_t limit = kGrowingFileLimit);
// The box that names a file larger than `limit`; `what_is_done` ends it
// ("it is not read").
void name_overgrown_file(const std::filesystem::path& path, std::int64_t limit, std::string_view what_is_done);
// True, after the same box, when an own file about to be written is there
// and is a FIFO, a socket or a device: the save is left out rather than
// wait on a FIFO or write into a device. (A folder in its place makes the
// save fail with its own message.)
bool own_file_in_the_way(const std::filesystem::path& path);

}  // namespace wb::platform
