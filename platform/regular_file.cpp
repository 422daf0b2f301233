/*
 * Opens a path without waiting, keeps the descriptor only for a regular file and reads it under a
 * byte limit. RegularFile owns the descriptor: open() sets the state, size and error that the rest
 * relies on, read_all() can be repeated, and release_stream() hands the descriptor to stdio. The
 * free functions use it for the program's own files and turn each outcome into a value, a message
 * box or errno.
 */
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/box_title.h"
#include "platform/message_box.h"
#include "text/cp1251.h"

namespace wb::platform {

namespace {

SpecialFile special_of(mode_t mode) {
  if (S_ISDIR(mode)) return SpecialFile::folder;
  if (S_ISFIFO(mode)) return SpecialFile::fifo;
  if (S_ISSOCK(mode)) return SpecialFile::socket;
  if (S_ISCHR(mode)) return SpecialFile::char_device;
  if (S_ISBLK(mode)) return SpecialFile::block_device;
  return SpecialFile::other;
}

}  // namespace

const char* special_file_words(SpecialFile kind) {
  switch (kind) {
    case SpecialFile::folder: return "a folder";
    case SpecialFile::fifo: return "a FIFO";
    case SpecialFile::socket: return "a socket";
    case SpecialFile::char_device:
    case SpecialFile::block_device: return "a device";
    case SpecialFile::none:
    case SpecialFile::other: break;
  }
  return "not a regular file";
}

RegularFile::~RegularFile() { close(); }

// The moved-from object is left as if it had never been opened; with its descriptor at -1, its
// destructor closes nothing.
RegularFile::RegularFile(RegularFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      state_(std::exchange(other.state_, FileOpen::failed)),
      error_(std::exchange(other.error_, 0)),
      size_(std::exchange(other.size_, 0)),
      special_(std::exchange(other.special_, SpecialFile::none)) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
  // Without this test a self-move would close the very descriptor it is meant to keep.
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
    state_ = std::exchange(other.state_, FileOpen::failed);
    error_ = std::exchange(other.error_, 0);
    size_ = std::exchange(other.size_, 0);
    special_ = std::exchange(other.special_, SpecialFile::none);
  }
  return *this;
}

// Only the descriptor is reset. The state, size and error stay readable, so a caller can still ask
// why an open failed.
void RegularFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

FileOpen RegularFile::open(const std::filesystem::path& path) {
  close();
  error_ = 0;
  size_ = 0;
  special_ = SpecialFile::none;
  // O_NONBLOCK: a FIFO opens at once without a writer, a device without
  // its carrier; O_NOCTTY: a terminal never becomes ours.
  fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd_ < 0) {
    // Saved before stat() below, which may set errno itself.
    error_ = errno;
    // A socket cannot be opened at all (ENXIO); it is still no text file.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
      special_ = special_of(st.st_mode);
      return state_ = S_ISDIR(st.st_mode) ? FileOpen::folder : FileOpen::not_regular;
    }
    return state_ = FileOpen::failed;
  }
  struct stat st {};
  if (::fstat(fd_, &st) != 0) {
    // Saved before close(), which may change errno.
    error_ = errno;
    close();
    return state_ = FileOpen::failed;
  }
  if (!S_ISREG(st.st_mode)) {
    close();
    special_ = special_of(st.st_mode);
    return state_ = S_ISDIR(st.st_mode) ? FileOpen::folder : FileOpen::not_regular;
  }
  // Reads of a regular file wait for the disk as they always do.
  const int flags = ::fcntl(fd_, F_GETFL);
  if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
  size_ = std::int64_t(st.st_size);
  return state_ = FileOpen::regular;
}

ReadEnd RegularFile::read_all(std::string& bytes, std::int64_t limit) {
  bytes.clear();
  if (fd_ < 0) {
    error_ = EBADF;
    return ReadEnd::failed;
  }
  // The size seen at the open refuses a large file before any memory is taken for it; growth since
  // then is caught in the loop.
  if (size_ > limit) return ReadEnd::too_large;
  // An earlier read_all() leaves the offset at the end, so each call goes back to the start.
  if (::lseek(fd_, 0, SEEK_SET) < 0) {
    error_ = errno;
    return ReadEnd::failed;
  }
  // Room for the size seen at the open and one more byte, so that a file
  // that grew is noticed by the same loop.
  bytes.resize(std::size_t(size_) + 1);
  std::size_t have = 0;
  for (;;) {
    if (have == bytes.size()) {
      if (std::int64_t(have) > limit) {
        bytes.clear();
        return ReadEnd::too_large;
      }
      // With a size of 10 and a limit of 15 the buffer starts at 11 bytes. Once full it would
      // double to 22, but is held to 16: a 16th byte is enough to show that the file is too large.
      std::int64_t grow = std::int64_t(bytes.size()) * 2;
      if (grow > limit) grow = limit + 1;  // have <= limit: still one byte more than it
      bytes.resize(std::size_t(grow));
    }
    const ssize_t n = ::read(fd_, bytes.data() + have, bytes.size() - have);
    if (n < 0) {
      // A signal came before any byte was read, so the same read is simply tried again.
      if (errno == EINTR) continue;
      error_ = errno;
      bytes.clear();
      return ReadEnd::failed;
    }
    if (n == 0) break;
    have += std::size_t(n);
  }
  bytes.resize(have);
  if (std::int64_t(have) > limit) {
    bytes.clear();
    return ReadEnd::too_large;
  }
  return ReadEnd::whole;
}

std::FILE* RegularFile::release_stream() {
  if (fd_ < 0) {
    errno = EBADF;
    return nullptr;
  }
  // The stream must begin at the first byte even when read_all() has already moved the offset.
  if (::lseek(fd_, 0, SEEK_SET) < 0) return nullptr;
  std::FILE* f = ::fdopen(fd_, "rb");
  // From here fclose() on the stream closes the descriptor. When fdopen fails the object still
  // owns it and closes it later.
  if (f != nullptr) fd_ = -1;
  return f;
}

namespace {

void name_not_regular(const std::filesystem::path& path) {
  message_box(0,
              cp1251::utf8_to_utf16(path.string()) +
                  u" is not a regular file (a folder, a FIFO, a device or a socket): the program neither reads "
                  u"nor writes it, and goes on without it.",
              kOopsTitleW, MB_OK | MB_ICONERROR);
}

}  // namespace

OwnFile open_own_file(const std::filesystem::path& path, RegularFile& file) {
  switch (file.open(path)) {
    case FileOpen::regular:
      return OwnFile::regular;
    case FileOpen::folder:
    case FileOpen::not_regular:
      name_not_regular(path);
      return OwnFile::not_regular;
    case FileOpen::failed:
      break;
  }
  // ENOTDIR means that a parent in the path is no folder, so the file cannot exist and counts as
  // missing too.
  return file.error() == ENOENT || file.error() == ENOTDIR ? OwnFile::missing : OwnFile::failed;
}

std::optional<std::string> read_own_file(const std::filesystem::path& path, std::int64_t limit) {
  RegularFile file;
  std::string bytes;
  if (open_own_file(path, file) != OwnFile::regular || file.read_all(bytes, limit) != ReadEnd::whole)
    return std::nullopt;
  return bytes;
}

namespace {

std::string size_words(std::int64_t bytes) {
  // GiB is used only for exact multiples; other sizes are rounded down in the largest smaller
  // unit. 2 GiB gives "2 GiB", 1.5 GiB gives "1536 MiB" and 1536 bytes give "1 KiB".
  if (bytes >= (std::int64_t{1} << 30) && bytes % (std::int64_t{1} << 30) == 0)
    return std::to_string(bytes >> 30) + " GiB";
  if (bytes >= (std::int64_t{1} << 20)) return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= 1024) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

void name_overgrown_file(const std::filesystem::path& path, std::int64_t limit, std::string_view what_is_done) {
  message_box(0,
              cp1251::utf8_to_utf16(path.string()) + u" is larger than " + cp1251::utf8_to_utf16(size_words(limit)) +
                  u": " + cp1251::utf8_to_utf16(what_is_done) + u".",
              kOopsTitleW, MB_OK | MB_ICONERROR);
}

std::optional<std::string> read_growing_file(const std::filesystem::path& path, Overgrown how, std::int64_t limit) {
  RegularFile file;
  if (open_own_file(path, file) != OwnFile::regular) return std::nullopt;
  std::string bytes;
  if (file.size() <= limit) {
    switch (file.read_all(bytes, limit)) {
      case ReadEnd::whole: return bytes;
      case ReadEnd::failed: return std::nullopt;
      case ReadEnd::too_large: break;  // grew since it was opened
    }
  }
  // Both a file too large at its open and one that grew during the read arrive here.
  if (how == Overgrown::refuse) {
    name_overgrown_file(path, limit, "it is not read");
    return std::nullopt;
  }
  std::FILE* f = file.release_stream();
  if (f == nullptr) return std::nullopt;
  bytes.resize(static_cast<std::size_t>(limit));
  std::size_t got = 0;
  // For a file of 100 MiB and a limit of 64 MiB the read starts at 36 MiB. If the file has shrunk
  // below the limit meanwhile, the seek fails, got stays 0 and nothing is returned.
  if (::fseeko(f, -static_cast<off_t>(limit), SEEK_END) == 0) got = std::fread(bytes.data(), 1, bytes.size(), f);
  const bool failed = std::ferror(f) != 0 || got == 0;
  std::fclose(f);
  if (failed) return std::nullopt;
  bytes.resize(got);
  // The first line may be cut: the tail starts after its end.
  if (const std::size_t end = bytes.find('\n'); end != std::string::npos) bytes.erase(0, end + 1);
  name_overgrown_file(path, limit, "only its last " + size_words(limit) + " are read");
  return bytes;
}

std::FILE* open_own_file_made(const std::filesystem::path& path, std::int64_t limit) {
  RegularFile file;
  OwnFile found = open_own_file(path, file);
  if (found == OwnFile::missing) {
    // O_EXCL: only a file that is not there is made; O_NONBLOCK: what
    // appeared meanwhile is never waited on.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NONBLOCK | O_CLOEXEC, 0666);
    // EEXIST means that something took the name after the first look. It goes through the same
    // checked open below as a file made here.
    if (fd < 0 && errno != EEXIST) return nullptr;
    if (fd >= 0) ::close(fd);
    found = open_own_file(path, file);
  }
  if (found == OwnFile::regular && file.size() > limit) {
    name_overgrown_file(path, limit, "it is not read");
    // Set after the box, since the calls behind it may change errno.
    errno = EINVAL;
    return nullptr;
  }
  if (found == OwnFile::regular) return file.release_stream();
  errno = found == OwnFile::not_regular ? EINVAL : file.error() ? file.error() : ENOENT;
  return nullptr;
}

bool own_file_in_the_way(const std::filesystem::path& path) {
  struct stat st {};
  // A folder needs no guard: the save fails on it and says so.
  if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) return false;
  name_not_regular(path);
  return true;
}

}  // namespace wb::platform
