// Images of derived data: what a loader builds from its lists at every
// start (pairs cut from the texts, generated and sorted tables), saved once
// and mapped at the next start instead of being built again. The lists stay
// the source: an image records the size and modification time of every
// file it was made from (and of every file that was missing then) and is
// used only while they all still match.
//
// An image is outside input. It is read only when it is a regular file
// owned by the user (never through a link, a FIFO or a device), of a sane
// size, with our magic number, format version, kind and key (a hash of the
// settings and program tables its contents depend on), every source
// stamped as recorded, and every section's checksum right; anything else
// is refused with a reason and the caller loads from the lists. Checksums
// are read through the file, not the mapping, so that the mapping's pages
// are touched only where the tables are used. Callers still check every
// offset they take from a section.
//
// The sections' checksums are taken once per file: an image found right
// gets a note beside it ("<image>.checked": its device, inode, size,
// modification and status-change times, header checksum and key), and an
// open that finds the note naming the file exactly as it is skips the
// sections' sums. Any write changes the status time (which no program can
// set), so a damaged or replaced image is summed again and refused; an
// image changed within the last two seconds (on the platform clock,
// platform/clock.h) is never noted, as file times move in coarse steps.
// The header and tables are checked at every open.
//
// Layout (little-endian): a 64-byte header, the source table, the section
// table, then the sections, each aligned to 64 bytes.
//   header: "WBIMAGE\0", u32 format version, u32 kind, u64 key,
//           u64 file size, u32 sources, u32 sections, u32 checksum of the
//           header (this field 0) and of both tables, then zeros
//   source: u32 path length, i64 size (-1: missing), i64 mtime in ns,
//           the path bytes
//   section: u64 offset, u64 size, u64 checksum
// The checksums are XXH3 (64 bits; the header keeps the low 32).
//
// An image is written through the save path (platform/file_replace.h), so
// a crash never leaves half of one; a path that is a link or another
// non-regular file is never written through.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mapped_file.h"

namespace wb {

inline constexpr uint32_t kDataImageVersion = 1;
// Images larger than this are neither written nor read.
inline constexpr uint64_t kDataImageMaxBytes = uint64_t(4) << 30;

// What stat says of a source file: its size (-1 when there is no regular
// file there) and modification time.
struct ImageSource {
  std::string path;
  int64_t size = -1;
  int64_t mtime_ns = 0;
  friend bool operator==(const ImageSource&, const ImageSource&) = default;
};
ImageSource stamp_image_source(const std::filesystem::path& path);

// A 64-bit hash for keys (FNV-1a over the bytes, then mixed).
class ImageKey {
 public:
  ImageKey& add(std::string_view bytes);
  ImageKey& add(uint64_t v);
  uint64_t value() const;

 private:
  uint64_t h_ = 0xCBF29CE484222325ULL;
};

class DataImageWriter {
 public:
  DataImageWriter(uint32_t kind, uint64_t key) : kind_(kind), key_(key) {}
  void add_source(ImageSource source) { sources_.push_back(std::move(source)); }
  const std::vector<ImageSource>& sources() const { return sources_; }
  size_t section_count() const { return sections_.size(); }
  // Appends a section; returns its number. With `run` (a multiple of 64),
  // zeros before it start it at a multiple of `run` in the file (readers
  // find each section where the table says).
  size_t add_section(std::vector<uint8_t> bytes, uint64_t run = 0);
  // Section `i`'s run (as add_section's), set after it was added.
  void set_run(size_t i, uint64_t run) { runs_.at(i) = run; }
  // The order of the sections in the file: their numbers, each once, as
  // they are to lie (the table stays in number order). Sections not named
  // follow in number order; none named: number order.
  void set_file_order(std::vector<size_t> order) { order_ = std::move(order); }
  // Replaces the bytes of section `i` with as many others (the places of
  // the sections after it stay); false, nothing replaced, for another
  // size or a section not added.
  [[nodiscard]] bool set_section(size_t i, std::vector<uint8_t> bytes);
  // Where section `i` (at most the number added so far) will start in the
  // file once the image holds `count` sections, with the sources and the
  // sections before it in the file as added so far.
  uint64_t offset_of(size_t i, size_t count) const;
  // The whole file.
  std::vector<uint8_t> bytes() const;
  // Saves the image to `path` through the save path; false with the reason
  // (nothing is written through a link or over a non-regular file).
  bool save(const std::filesystem::path& path, std::string& why) const;

 private:
  uint32_t kind_;
  uint64_t key_;
  std::vector<ImageSource> sources_;
  std::vector<std::vector<uint8_t>> sections_;
  std::vector<uint64_t> runs_;
  std::vector<size_t> order_;
  size_t source_table_bytes() const;
  // Every section number once, in file order, for `count` sections.
  std::vector<size_t> file_order(size_t count) const;
  // Where section `i` starts when the one before it ends at `at` (aligned).
  uint64_t start_of(size_t i, uint64_t at) const;
};

class DataImage {
 public:
  // Maps and checks the image at `path` (see the top of this file); false
  // with the reason. With `copy_on_write` the sections may be written
  // (pages written become the process's own; the file never changes).
  bool open(const std::filesystem::path& path, uint32_t kind, uint64_t key, bool copy_on_write,
            std::string& why);
  // The same over bytes in memory (tests and the fuzz target): no file
  // checks, sources are stamped as on open.
  bool open_bytes(std::span<const uint8_t> bytes, uint32_t kind, uint64_t key, std::string& why);
  void reset();
  // Whether the last open took the sections' sums (no note named the file
  // as it is): a caller's own checks of the contents are due then, and
  // needless while the note holds.
  bool sums_taken() const { return sums_taken_; }
  // With the note held (set before open), an image found right is noted
  // only by keep_note(), once the caller's checks passed as well: a note
  // then vouches for them too.
  void hold_note(bool hold) { hold_note_ = hold; }
  void keep_note();

  size_t section_count() const { return sections_.size(); }
  std::span<const uint8_t> section(size_t i) const;
  // A section's bytes for writing (copy_on_write images only; else null).
  uint8_t* writable_section(size_t i) const;
  // A section's checksum as its table records it (0 past the sections).
  uint64_t section_sum(size_t i) const { return i < sections_.size() ? sections_[i].sum : 0; }
  const std::vector<ImageSource>& sources() const { return sources_; }
  // Gives back the mapped pages of bytes read once and never written (see
  // MappedFile::release); nothing for an image in memory.
  void release(const void* p, size_t n) const { file_.release(p, n); }
  // Walks section `i` in runs of whole units of `unit` bytes, calling
  // f(bytes of the run, its first unit's number, its units); each run's
  // pages are given back behind it, so that a table read once at the start
  // (checked, or copied out) costs no memory after. Stops when f returns
  // false, and returns false then.
  template <class F>
  bool scan(size_t i, size_t unit, F&& f) const {
    const std::span<const uint8_t> b = section(i);
    const size_t units = b.size() / unit, per_run = std::max<size_t>(1, (size_t(1) << 20) / unit);
    for (size_t at = 0; at < units; at += per_run) {
      const size_t n = std::min(per_run, units - at);
      const bool go_on = f(b.data() + at * unit, at, n);
      release(b.data() + at * unit, n * unit);
      if (!go_on) return false;
    }
    return true;
  }

 private:
  bool check(std::span<const uint8_t> bytes, uint32_t kind, uint64_t key, std::string& why);
  bool check_sums(std::string& why) const;
  platform::MappedFile file_;
  mutable std::vector<uint8_t> copy_;  // open_bytes: its own, writable copy
  bool sums_taken_ = false;
  bool hold_note_ = false;
  std::filesystem::path note_path_;  // the note held back, with its line
  std::string note_;
  const uint8_t* base_ = nullptr;
  struct Section {
    uint64_t offset, size;
    uint64_t sum;
  };
  std::vector<Section> sections_;
  std::vector<ImageSource> sources_;
};

// The checksum a section of these bytes gets in an image.
uint64_t data_image_checksum(std::span<const uint8_t> bytes);

// Before an image is written at `path`: false when something other than a
// regular file is there; a regular file of several hard links is unlinked,
// so that the image written is a file of its own and no other name (nor a
// process mapping the old one) sees it change.
bool unlink_linked_image(const std::filesystem::path& path);

// Where the image `name` of a data folder lives: in the folder itself, or,
// for a folder that cannot be written, in the user's cache folder
// ($XDG_CACHE_HOME, else ~/.cache) under "wordbench", named by a hash of the
// folder's path. Empty when neither can be had.
std::filesystem::path data_image_in_folder(const std::filesystem::path& folder, std::string_view name);
std::filesystem::path data_image_in_cache(const std::filesystem::path& folder, std::string_view name);

// Reads and writes of plain values in section bytes.
class ImageOut {
 public:
  template <class T>
  void put(const T& v) {
    const auto* p = reinterpret_cast<const uint8_t*>(&v);
    bytes.insert(bytes.end(), p, p + sizeof(T));
  }
  void put_bytes(std::span<const uint8_t> b) { bytes.insert(bytes.end(), b.begin(), b.end()); }
  void put_string(std::string_view s) {
    put(uint32_t(s.size()));
    put_bytes({reinterpret_cast<const uint8_t*>(s.data()), s.size()});
  }
  std::vector<uint8_t> bytes;
};

class ImageIn {
 public:
  explicit ImageIn(std::span<const uint8_t> b) : b_(b) {}
  template <class T>
  bool get(T& v) {
    if (b_.size() - at_ < sizeof(T)) return fail();
    std::memcpy(&v, b_.data() + at_, sizeof(T));
    at_ += sizeof(T);
    return true;
  }
  bool get_string(std::string& s);
  bool ok() const { return ok_; }
  bool at_end() const { return at_ == b_.size(); }

 private:
  bool fail() {
    ok_ = false;
    return false;
  }
  std::span<const uint8_t> b_;
  size_t at_ = 0;
  bool ok_ = true;
};

}  // namespace wb
