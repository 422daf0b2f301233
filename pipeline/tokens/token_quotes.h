// The token characters a tokenising run changes: the typographic quotes
// „ “ ” are no token characters while the text is tokenised and come back
// as they were; 0x7F (what the pane's 8-bit read gives for characters 1251
// lacks) becomes one for good.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/char_classes.h"

namespace wb {

inline constexpr char kTokenReplacement = '\x7F';
inline constexpr std::string_view kTokenQuotes = "\x84\x93\x94";

class QuoteClass {
 public:
  QuoteClass() {
    for (size_t i = 0; i < kTokenQuotes.size(); ++i) saved_[i] = ascii_valid[uint8_t(kTokenQuotes[i])];
    ascii_valid.remove_bytes(kTokenQuotes);
    ascii_valid[uint8_t(kTokenReplacement)] = 1;
  }
  ~QuoteClass() { restore(); }
  QuoteClass(const QuoteClass&) = delete;
  QuoteClass& operator=(const QuoteClass&) = delete;
  void restore() {
    if (restored_) return;
    for (size_t i = 0; i < kTokenQuotes.size(); ++i) ascii_valid[uint8_t(kTokenQuotes[i])] = saved_[i];
    restored_ = true;
  }

 private:
  uint8_t saved_[3]{};
  bool restored_ = false;
};

}  // namespace wb
