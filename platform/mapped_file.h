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
  // Asks the system to read the whole file in ahead of its use, without
  // waiting for it.
  void read_ahead() const;
  void reset();

  std::span<const uint8_t> bytes() const { return {static_cast<const uint8_t*>(data_), size_}; }
  bool mapped() const { return mapped_; }

 private:
  void* data_ = nullptr;
  size_t size_ = 0;
  bool mapped_ = false;
};

}  // namespace wb::platform
