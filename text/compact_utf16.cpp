#include "text/compact_utf16.h"

#include <cstdint>

#include "text/cp1251.h"

namespace wb::cp1251 {

namespace {

// The byte a unit is held as; -1 for one held beside the bytes (1251
// lacks it, or its byte reads back as another unit).
int held_byte(char16_t u) {
  const int b = byte_of(u);
  return b >= 0 && kToUnicode[size_t(b)] == u ? b : -1;
}

}  // namespace

CompactUtf16::CompactUtf16(std::u16string_view text) {
  bytes_.resize(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const int b = held_byte(text[i]);
    if (b >= 0) {
      bytes_[i] = char(b);
    } else {
      bytes_[i] = kUnmappable;
      others_.push_back({i, text[i]});
    }
  }
  others_.shrink_to_fit();
}

std::u16string CompactUtf16::text() const {
  std::u16string out = to_utf16(bytes_);
  for (const auto& [at, u] : others_) out[at] = u;
  return out;
}

bool CompactUtf16::holds(std::u16string_view text) const {
  if (text.size() != bytes_.size()) return false;
  size_t o = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t want = kToUnicode[uint8_t(bytes_[i])];
    if (o < others_.size() && others_[o].first == i) want = others_[o++].second;
    if (text[i] != want) return false;
  }
  return true;
}

}  // namespace wb::cp1251
