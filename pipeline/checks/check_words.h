// Word helpers shared by the check families of the punctuation block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "foundation/list_store_types.h"
#include "pipeline/checks/punctuation_block.h"
#include "text/one_of.h"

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
// find_in_b for the checks: while an outermost suggestion memo scope lives
// (the runs between two drops of the main window's kept runs), the answers
// are kept per row and word, and a row that is another list since (a
// reload, a change) starts again.
const WordPair* find_b(int row, std::string_view w);
// find_b for a caller that keeps each answer itself for the rest of its
// run: kept here as well only while runs share the memo scope.
const WordPair* find_b_kept_by_caller(int row, std::string_view w);

// One of the items, without regard to case / byte for byte.
using cp1251::exactly_one_of;
using cp1251::one_of;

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

// Words and tokens are short: one multiply per byte hashes them for less
// than the library's general string hash costs.
struct ShortTextHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const {
    uint64_t h = 0xcbf29ce484222325ULL;
    for (char ch : s) h = (h ^ uint8_t(ch)) * 0x100000001b3ULL;
    return size_t(h ^ (h >> 29));
  }
};

// A C string of token i's word (tokens of the range only).
inline const char* cword(const PunctuationPass& p, long i) { return p.token(i).word; }

// Token i matches a NUL-terminated 1251 pattern; after_too also tries the
// words after it. False outside the range.
bool matches(const PunctuationPass& p, long i, std::string_view pattern, bool after_too = false);

}  // namespace wb::punct
