// Whole-word search without regard to case over a NUL-terminated 1251 text,
// without copying it: the corpus scan runs it once per sentence pair.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace wb {

class WholeWordFinder {
 public:
  // hyphen_joins: a hyphen next to the word makes it part of a compound
  // (no match), as the English example search wants.
  WholeWordFinder(std::string_view word, bool hyphen_joins);
  // The first whole-word occurrence in text, or null.
  const char* find(const char* text) const;
  size_t size() const { return lower_.size(); }

 private:
  std::string lower_;
  char first_lower_ = 0, first_upper_ = 0;
  bool hyphen_joins_;
};

}  // namespace wb
