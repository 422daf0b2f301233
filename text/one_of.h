// Whether a word is one of a few listed words: the check that rules and
// tables make against short fixed lists.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <span>
#include <string_view>

#include "text/cp1251.h"

namespace wb::cp1251 {

// Equal to one of the words without regard to case (words of another
// length are passed over before any letter is compared).
inline bool one_of(std::string_view word, std::span<const std::string_view> words) {
  return std::any_of(words.begin(), words.end(),
                     [&](std::string_view w) { return w.size() == word.size() && icmp(word, w) == 0; });
}
inline bool one_of(std::string_view word, std::initializer_list<std::string_view> words) {
  return one_of(word, std::span<const std::string_view>(words.begin(), words.size()));
}

// Equal to one of the words byte for byte.
inline bool exactly_one_of(std::string_view word, std::span<const std::string_view> words) {
  return std::find(words.begin(), words.end(), word) != words.end();
}
inline bool exactly_one_of(std::string_view word, std::initializer_list<std::string_view> words) {
  return exactly_one_of(word, std::span<const std::string_view>(words.begin(), words.size()));
}

}  // namespace wb::cp1251
