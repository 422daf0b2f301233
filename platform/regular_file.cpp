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

RegularFile::~RegularFile() { close(); }

RegularFile::RegularFile(RegularFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      state_(std::exchange(other.state_, FileOpen::failed)),
      error_(std::exchange(other.error_, 0)),
      size_(std::exchange(other.size_, 0)),
      special_(std::exchange(other.special_, SpecialFile::none)) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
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
  if (size_ > limit) return ReadEnd::too_large;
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
      std::int64_t grow = std::int64_t(bytes.size()) * 2;
      if (grow > limit) grow = limit + 1;  // have <= limit: still one byte more than it
      bytes.resize(std::size_t(grow));
    }
    const ssize_t n = ::read(fd_, bytes.data() + have, bytes.size() - have);
    if (n < 0) {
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
  if (::lseek(fd_, 0, SEEK_SET) < 0) return nullptr;
  std::FILE* f = ::fdopen(fd_, "rb");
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
  return file.error() == ENOENT || file.error() == ENOTDIR ? OwnFile::missing : OwnFile::failed;
}

std::optional<std::string> read_own_file(const std::filesystem::path& path, std::int64_t limit) {
  RegularFile file;
  std::string bytes;
  if (open_own_file(path, file) != OwnFile::regular || file.read_all(bytes, limit) != ReadEnd::whole)
    return std::nullopt;
  return bytes;
}

std::FILE* open_own_file_made(const std::filesystem::path& path) {
  RegularFile file;
  OwnFile found = open_own_file(path, file);
  if (found == OwnFile::missing) {
    // O_EXCL: only a file that is not there is made; O_NONBLOCK: what
    // appeared meanwhile is never waited on.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return nullptr;
    if (fd >= 0) ::close(fd);
    found = open_own_file(path, file);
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
