// A whole file mapped read-only into memory: its pages are read on first
// touch (and ahead, in the background, once asked), so a large file is
// usable at once without a copy. The mapping is private: a later change
// of the file on disk by another program is not guarded against (a file
// cut shorter under the mapping faults on its lost pages), so it serves
// files the program only reads, such as sound packs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace wb::platform {

class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // Maps the file at `path`; false with the reason in `error` (the object
  // stays empty). An empty file maps as an empty span.
  bool map(const std::filesystem::path& path, std::string& error);
  // Maps a cache file that this program made, taken as outside input:
  // opened without following a symbolic link and without blocking on a
  // FIFO, and refused unless it is a regular file owned by the user, of
  // at least `min_size` and at most `max_size` bytes. With `copy_on_write`
  // the pages may be written: a written page becomes the process's own
  // copy and the file never changes. The file stays open for read_at
  // until reset.
  bool map_cache(const std::filesystem::path& path, size_t min_size, size_t max_size, bool copy_on_write,
                 std::string& error);
  // Reads bytes of a file mapped by map_cache at `offset` through the
  // file, not the mapping, so that no page of the mapping is touched;
  // false when the file is not open or the bytes are not there.
  bool read_at(uint64_t offset, std::span<uint8_t> out) const;
  // Asks the system to read the whole file in ahead of its use, without
  // waiting for it.
  void read_ahead() const;
  // Tells the system the pages are read at random: a page is mapped when
  // it is touched, not with its neighbours.
  void read_at_random() const;
  // Gives back the pages wholly inside [p, p + n) of the mapping, which
  // must not have been written: the next touch reads them again from the
  // file. For a table read once at the start and seldom after.
  void release(const void* p, size_t n) const;
  // The identity of map_cache's open file as the system keeps it: device,
  // inode, size, and the times of its last change of contents and of
  // status (the latter set by the system at every write, never by a
  // program). False when no file is open.
  struct Identity {
    uint64_t device = 0, inode = 0;
    int64_t size = 0, mtime_ns = 0, ctime_ns = 0;
  };
  bool identity(Identity& out) const;
  void reset();

  std::span<const uint8_t> bytes() const { return {static_cast<const uint8_t*>(data_), size_}; }
  // The pages of a copy_on_write mapping (null otherwise).
  uint8_t* writable() const { return writable_ ? static_cast<uint8_t*>(data_) : nullptr; }
  bool mapped() const { return mapped_; }

 private:
  void* data_ = nullptr;
  size_t size_ = 0;
  bool mapped_ = false;
  int fd_ = -1;  // map_cache's file
  bool writable_ = false;
};

}  // namespace wb::platform
