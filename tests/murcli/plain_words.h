// The word entries of the pronunciation dictionaries as the plain algorithm
// states them: every sorted entry searched over the whole text, one after
// the other. The reference for the indexed word pass (tests and fuzzing).
#pragma once

#include <string>
#include <vector>

#include "murcli/dictionaries.h"
#include "murcli/unicode_text.h"
#include "murcli/word_classes.h"

namespace wb::murcli::reference {

inline std::u16string plain_words(const std::vector<TDICItem>& sorted, std::u16string text) {
  auto boundary = [](char16_t c) {
    return IsWordChar(c) || c == u'\'' || c == u'-' || c == u'<' || c == u'>' || c == u'^' || c == u'`';
  };
  for (const auto& e : sorted) {
    size_t from = 0;
    for (;;) {
      std::u16string hay = e.CaseSensitive ? text : lower_units(text);
      size_t s = hay.find(e.Key, from);
      if (s == std::u16string::npos) break;
      const size_t n = e.Key.size();
      if ((!e.OpenStart && s > 0 && boundary(text[s - 1])) ||
          (!e.OpenEnd && s + n < text.size() && boundary(text[s + n]))) {
        from = s + n;
        continue;
      }
      std::u16string r = e.Replace;
      const bool after = s > 0 && is_letter_or_digit(text[s - 1]);
      size_t first = 0;
      while (first < n && !IsWordLetter(text[s + first])) ++first;
      if (first < n && !(first == 0 && after) && is_upper_case(text[s + first]))
        for (auto& c : r)
          if (IsWordLetter(c)) {
            c = upper_unit(c);
            break;
          }
      text.replace(s, n, r);
      from = s + r.size();
    }
  }
  return text;
}

}  // namespace wb::murcli::reference
