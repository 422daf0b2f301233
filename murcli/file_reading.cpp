/*
 * Reads files whole into memory under a size limit and reports each refusal as a FileProblem,
 * which problem_message turns into text. read_list_file chooses among three ways in: standard
 * input for "-", a pipe, or a regular file; the bytes then go through list_file_names, which
 * splits them into names. Pipes are watched while they are read, since their size is not known
 * beforehand. The identity functions give a regular file a comparable id.
 */
#include "murcli/file_reading.h"

#include <fcntl.h>
#include <poll.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "murcli/unicode_text.h"
#include "platform/regular_file.h"

namespace wb::murcli {
namespace {

// What a name that is no regular file is; none for a regular one.
FileProblem kind_of(const struct stat& st) {
  if (S_ISREG(st.st_mode)) return FileProblem::none;
  if (S_ISDIR(st.st_mode)) return FileProblem::folder;
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return FileProblem::device;
  return FileProblem::not_regular;
}

// A name that cannot lead to a file counts as not found: a part of it is missing or no folder, it
// is too long, or its links run in a circle. Other errors, such as a denied permission, mean
// unreadable.
FileProblem open_problem(int error) {
  return error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG || error == ELOOP ? FileProblem::not_found
                                                                                        : FileProblem::unreadable;
}

// A pipe's bytes as its writer writes them, until it closes the pipe;
// waiting for a writer that has not come yet, as every reader of a pipe
// does.
FileProblem read_pipe(int fd, std::string& bytes) {
  ListLineGuard guard;
  char block[1 << 16];
  for (;;) {
    // Waits without a time limit. The descriptor may be non-blocking, as standard input can be, so
    // EAGAIN below comes back here to wait instead of spinning or failing.
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, -1) < 0) {
      if (errno == EINTR) continue;
      return FileProblem::unreadable;
    }
    const ssize_t n = ::read(fd, block, sizeof block);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return FileProblem::unreadable;
    }
    if (n == 0) return FileProblem::none;
    const std::string_view got(block, static_cast<std::size_t>(n));
    // Checked before the size, so endless input without line ends stops within its first blocks
    // instead of at 64 MiB.
    if (!guard.take(got)) return FileProblem::long_line;
    // Tested before the append: exactly kSideFileLimit bytes pass, and bytes never grows beyond
    // that. What was read so far stays in bytes on a problem; the callers clear it.
    if (static_cast<std::int64_t>(bytes.size() + got.size()) > kSideFileLimit) return FileProblem::too_large;
    bytes.append(got);
  }
}

// True for a pipe that a program made to hand its output on (a shell's
// "|" or "<(...)"): its writer is there from the start. A FIFO made in a
// folder may never be written, and is not waited on.
bool is_anonymous_pipe(int fd) {
  struct statfs fs {};
  // An anonymous pipe lives in the kernel's pipefs, while a FIFO made in a folder reports the file
  // system of that folder.
  return ::fstatfs(fd, &fs) == 0 && fs.f_type == PIPEFS_MAGIC;
}

FileProblem read_fifo(const std::string& path, std::string& bytes) {
  // Non-blocking: the open itself never waits for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return open_problem(errno);
  struct stat st {};
  FileProblem problem = FileProblem::not_regular;
  // The opened descriptor is examined again, because the name may have come to mean something else
  // since the caller's stat. Whatever fails this test keeps the answer not_regular.
  if (::fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode) && is_anonymous_pipe(fd)) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    problem = read_pipe(fd, bytes);
  }
  ::close(fd);
  if (problem != FileProblem::none) bytes.clear();
  return problem;
}

// Standard input as a list ("-"): read where it stands, whatever it is,
// within the size of a list.
FileProblem read_standard_input(std::string& bytes) {
  struct stat st {};
  if (::fstat(STDIN_FILENO, &st) != 0) return FileProblem::unreadable;
  if (S_ISDIR(st.st_mode)) return FileProblem::folder;
  const FileProblem problem = read_pipe(STDIN_FILENO, bytes);
  if (problem != FileProblem::none) bytes.clear();
  return problem;
}

}  // namespace

std::string problem_text(FileProblem problem, std::int64_t limit) {
  switch (problem) {
    case FileProblem::none: return {};
    case FileProblem::not_found: return "not found";
    case FileProblem::folder: return "is a folder";
    case FileProblem::device: return "is a device";
    case FileProblem::not_regular: return "is not a regular file";
    // limit matters only here and is cut to whole MiB, so limits should be multiples of kMiB.
    case FileProblem::too_large: return "is too large (over " + std::to_string(limit / kMiB) + " MiB)";
    case FileProblem::unreadable: return "cannot be read";
    case FileProblem::long_line: return "has a line longer than a path can be";
    case FileProblem::no_names: return "holds no file names";
  }
  return {};
}

std::string problem_message(std::string_view subject, FileProblem problem, std::int64_t limit,
                            const std::string& path) {
  std::string message = std::string(subject) + " " + problem_text(problem, limit);
  const std::string name = std::filesystem::path(path).filename().string();
  // "/a/words.dic" ends the message with ": words.dic"; "/a/" has no last part and leaves the
  // message bare.
  return name.empty() ? message : message + ": " + name;
}

// Looks only at the name's metadata, so a file without read permission can still pass. A size
// equal to limit is accepted.
FileProblem check_regular_file(const std::string& path, std::int64_t limit) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return open_problem(errno);
  if (const FileProblem kind = kind_of(st); kind != FileProblem::none) return kind;
  return st.st_size > limit ? FileProblem::too_large : FileProblem::none;
}

FileProblem read_regular_file(const std::string& path, std::int64_t limit, std::string& bytes) {
  bytes.clear();
  platform::RegularFile file;
  switch (file.open(path)) {
    case platform::FileOpen::regular: break;
    case platform::FileOpen::failed: return open_problem(file.error());
    case platform::FileOpen::folder: return FileProblem::folder;
    case platform::FileOpen::not_regular: {
      struct stat st {};
      return ::stat(path.c_str(), &st) == 0 ? kind_of(st) : FileProblem::not_regular;
    }
  }
  switch (file.read_all(bytes, limit)) {
    case platform::ReadEnd::whole: return FileProblem::none;
    case platform::ReadEnd::too_large: return FileProblem::too_large;
    case platform::ReadEnd::failed: return FileProblem::unreadable;
  }
  return FileProblem::unreadable;
}

// The run carries over from block to block, and a trip is final. 16384 bytes without CR or LF
// pass, one more trips. In UTF-16 a character with a 0x0A byte, such as U+0A05, also resets the
// run; a long line let through that way meets the exact test in list_file_names.
bool ListLineGuard::take(std::string_view block) {
  for (char c : block) {
    if (c == '\n' || c == '\r')
      run_ = 0;
    else if (++run_ > kRunLimit)
      tripped_ = true;
  }
  return !tripped_;
}

FileProblem list_file_names(std::string_view bytes, std::vector<std::u16string>& names) {
  std::vector<std::u16string> lines = decode_text_lines(bytes);
  std::vector<std::u16string> kept;
  for (auto& line : lines) {
    if (line.empty()) continue;
    // The length counts in UTF-8 whatever the list's encoding: 1365 euro signs take 4095 bytes and
    // pass, 1366 take 4098 and refuse the list. Names are gathered in kept, so a refusal adds none
    // of them.
    if (utf16_to_utf8(line).size() > kLongestPath) return FileProblem::long_line;
    kept.push_back(std::move(line));
  }
  names.insert(names.end(), std::make_move_iterator(kept.begin()), std::make_move_iterator(kept.end()));
  return FileProblem::none;
}

FileProblem read_list_file(const std::string& path, std::vector<std::u16string>& names) {
  struct stat st {};
  std::string bytes;
  FileProblem problem;
  // Tested before any stat, so a file that is really called "-" has to be given as "./-".
  if (path == "-")
    problem = read_standard_input(bytes);
  else if (::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode))
    problem = read_fifo(path, bytes);
  else
    problem = read_regular_file(path, kSideFileLimit, bytes);
  if (problem != FileProblem::none) return problem;
  // names may already hold those of earlier lists, so an empty list shows by an unchanged count,
  // not by an empty vector.
  const std::size_t before = names.size();
  problem = list_file_names(bytes, names);
  if (problem == FileProblem::none && names.size() == before) return FileProblem::no_names;
  return problem;
}

std::optional<FileIdentity> identity_of(const std::string& path) {
  // The limit is the largest possible, so no file is turned away for its size here.
  if (check_regular_file(path, INT64_MAX) != FileProblem::none) return std::nullopt;
  return platform::file_id(path);
}

std::optional<FileIdentity> identity_of_descriptor(int fd) { return platform::regular_file_id_of_descriptor(fd); }

}  // namespace wb::murcli
