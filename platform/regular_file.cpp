#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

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

}  // namespace wb::platform
