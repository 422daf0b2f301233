// Word helpers shared by the check families of the punctuation block.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

#include "pipeline/checks/punctuation_block.h"

namespace wb::punct {

// The Bulgarian word-form dictionary is switched on.
bool load_bg();

// The word starts with a Cyrillic capital.
bool capital(std::string_view w);

// Two letters or more, every letter a capital, at least one Cyrillic
// ("ТОВА", "ЕС"): a word of a heading or an abbreviation.
bool all_capitals(std::string_view w);

// A line break in a separator.
bool line_break(std::string_view sep);

// The word is a key of the sorted list row (binary search).
bool in_list(int row, std::string_view w);

// One of the items, without regard to case / byte for byte.
bool one_of(std::string_view w, std::span<const std::string_view> items);
inline bool one_of(std::string_view w, std::initializer_list<std::string_view> items) {
  return one_of(w, std::span<const std::string_view>(items.begin(), items.size()));
}
bool exactly_one_of(std::string_view w, std::span<const std::string_view> items);

// Each of the "|"-separated alternatives, empty ones included.
template <class Visit>
void each_alternative(std::string_view alternatives, Visit&& visit) {
  size_t from = 0;
  while (from <= alternatives.size()) {
    const size_t bar = alternatives.find('|', from);
    const size_t to = bar == std::string_view::npos ? alternatives.size() : bar;
    visit(alternatives.substr(from, to - from));
    from = to + 1;
  }
}

// One of the "|"-separated alternatives, without regard to case.
bool in_alternatives(std::string_view w, std::string_view alternatives);

// A C string of token i's word (tokens of the range only).
inline const char* cword(const PunctuationPass& p, long i) { return p.token(i).word; }

// Token i matches a NUL-terminated 1251 pattern; after_too also tries the
// words after it. False outside the range.
bool matches(const PunctuationPass& p, long i, std::string_view pattern, bool after_too = false);

}  // namespace wb::punct
