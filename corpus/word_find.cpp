/*
 * Finds a word in Windows-1251 text: the key is lowered once at construction, then each place
 * whose first byte is either case of its first letter is compared and its neighbours are checked.
 */
#include "corpus/word_find.h"

#include <cstring>

#include "foundation/char_classes.h"
#include "text/cp1251.h"

namespace wb {

WholeWordFinder::WholeWordFinder(std::string_view word, bool hyphen_joins)
    : lower_(cp1251::to_lower(word)), hyphen_joins_(hyphen_joins) {
  if (!lower_.empty()) {
    first_lower_ = lower_[0];
    first_upper_ = cp1251::to_upper(lower_[0]);
  }
}

const char* WholeWordFinder::find(const char* text) const {
  if (!text || lower_.empty()) return nullptr;
  const size_t n = lower_.size();
  const char* p = text;
  while (*p) {
    const char c = *p;
    if (c != first_lower_ && c != first_upper_) {
      ++p;
      continue;
    }
    size_t i = 1;
    while (i < n && p[i] && cp1251::to_lower(p[i]) == lower_[i]) ++i;
    if (i == n) {
      const char before = p > text ? p[-1] : 0;
      const char after = p[n];
      bool ok = !ascii_latin_cyrillic.has(after) && !(p > text && ascii_latin_cyrillic.has(before));
      if (ok && hyphen_joins_) ok = after != '-' && !(p > text && before == '-');
      if (ok) return p;
    } else if (!p[i]) {
      // The text ended inside the comparison, so any later start would have even less room for the
      // word.
      return nullptr;
    }
    ++p;
  }
  return nullptr;
}

}  // namespace wb
