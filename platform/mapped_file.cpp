/*
 * Maps whole regular files through an object that owns the mapping and, after map_cache, an open
 * descriptor as well. map and map_cache both reset first, then open, check and mmap, and set the
 * members only once all of that has succeeded, so a failure leaves the object empty. read_at and
 * identity go through the descriptor and return false after a plain map; the paging hints need
 * only the mapping.
 */
#include "platform/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace wb::platform {

MappedFile::~MappedFile() { reset(); }

// The source is left with a null mapping and descriptor -1, so its destructor neither unmaps nor
// closes what has moved here.
MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, false)),
      fd_(std::exchange(other.fd_, -1)),
      writable_(std::exchange(other.writable_, false)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    reset();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    mapped_ = std::exchange(other.mapped_, false);
    fd_ = std::exchange(other.fd_, -1);
    writable_ = std::exchange(other.writable_, false);
  }
  return *this;
}

void MappedFile::reset() {
  if (data_) munmap(data_, size_);
  if (fd_ >= 0) ::close(fd_);
  data_ = nullptr;
  size_ = 0;
  mapped_ = false;
  fd_ = -1;
  writable_ = false;
}

bool MappedFile::map(const std::filesystem::path& path, std::string& error) {
  reset();
  // Never waits on a FIFO nor takes a terminal: only a regular file maps.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = S_ISREG(st.st_mode) ? std::strerror(errno) : "not a regular file";
    ::close(fd);
    return false;
  }
  const auto size = static_cast<size_t>(st.st_size);
  void* data = nullptr;
  // mmap refuses a length of zero, so an empty file keeps a null data_ and mapped_ alone tells it
  // from an unmapped object.
  if (size > 0) {
    data = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (data == MAP_FAILED) {
      error = std::strerror(errno);
      ::close(fd);
      return false;
    }
  }
  ::close(fd);  // the mapping keeps the file
  data_ = data;
  size_ = size;
  mapped_ = true;
  return true;
}

bool MappedFile::identity(Identity& out) const {
  struct stat st {};
  if (fd_ < 0 || fstat(fd_, &st) != 0) return false;
  out.device = uint64_t(st.st_dev);
  out.inode = uint64_t(st.st_ino);
  out.size = int64_t(st.st_size);
  out.mtime_ns = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  out.ctime_ns = int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  return true;
}

bool MappedFile::map_cache(const std::filesystem::path& path, size_t min_size, size_t max_size,
                           bool copy_on_write, std::string& error) {
  reset();
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  struct stat st {};
  const char* why = nullptr;
  // The checks look at the open descriptor, not the path, so the file checked is the one mapped. A
  // negative size is ruled out before the cast, which would turn it into a huge one.
  if (fstat(fd, &st) != 0) why = std::strerror(errno);
  else if (!S_ISREG(st.st_mode)) why = "not a regular file";
  else if (st.st_uid != geteuid()) why = "not the user's own file";
  else if (st.st_size < 0 || uint64_t(st.st_size) < min_size) why = "too small";
  else if (uint64_t(st.st_size) > max_size) why = "too large";
  if (why) {
    error = why;
    ::close(fd);
    return false;
  }
  const auto size = static_cast<size_t>(st.st_size);
  void* data = nullptr;
  if (size > 0) {
    // MAP_PRIVATE allows PROT_WRITE on a descriptor opened read-only, as writes go to private
    // copies.
    data = mmap(nullptr, size, PROT_READ | (copy_on_write ? PROT_WRITE : 0), MAP_PRIVATE, fd, 0);
    if (data == MAP_FAILED) {
      error = std::strerror(errno);
      ::close(fd);
      return false;
    }
  }
  data_ = data;
  size_ = size;
  mapped_ = true;
  fd_ = fd;
  writable_ = copy_on_write;
  return true;
}

bool MappedFile::read_at(uint64_t offset, std::span<uint8_t> out) const {
  // Comparing with size_ - offset avoids a sum that could wrap: with size_ 100 and offset 90, at
  // most 10 bytes may be asked for.
  if (fd_ < 0 || offset > size_ || out.size() > size_ - offset) return false;
  size_t done = 0;
  while (done < out.size()) {
    // pread may return fewer bytes than asked, so the loop goes on from done; zero means the file
    // now ends earlier than when it was mapped.
    const ssize_t n = ::pread(fd_, out.data() + done, out.size() - done, off_t(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

void MappedFile::read_at_random() const {
  if (data_) madvise(data_, size_, MADV_RANDOM);
}

void MappedFile::release(const void* p, size_t n) const {
  const auto begin = reinterpret_cast<uintptr_t>(data_), end = begin + size_;
  const auto from = reinterpret_cast<uintptr_t>(p), to = from + n;
  // to < from catches a from + n that wrapped around.
  if (!data_ || from < begin || to > end || to < from) return;
  const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
  // Rounded inwards, so that a page shared with neighbouring data stays: with 4096-byte pages,
  // offsets 100 to 9000 release only 4096 to 8192.
  const uintptr_t first = (from + page - 1) / page * page, last = to / page * page;
  if (first < last) madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

void MappedFile::read_ahead() const {
  if (data_) madvise(data_, size_, MADV_WILLNEED);
}

}  // namespace wb::platform
