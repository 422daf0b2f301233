// UTF-16 text held in about a byte a unit: its 1251 bytes, and beside
// them the units 1251 lacks, each with its place. Nothing is lost: the
// text comes back whole.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wb::cp1251 {

class CompactUtf16 {
 public:
  CompactUtf16() = default;
  explicit CompactUtf16(std::u16string_view text);
  bool empty() const { return bytes_.empty(); }
  size_t size() const { return bytes_.size(); }
  std::u16string text() const;
  // Whether `text` is the text held (read in place, nothing made).
  bool holds(std::u16string_view text) const;
  bool operator==(const CompactUtf16& o) const = default;
  // Bytes taken, room kept for more included.
  size_t bytes() const { return bytes_.capacity() + others_.capacity() * sizeof(others_[0]); }

 private:
  std::string bytes_;                              // kUnmappable where a unit is among others_
  std::vector<std::pair<size_t, char16_t>> others_;  // in the order of their places
};

}  // namespace wb::cp1251
