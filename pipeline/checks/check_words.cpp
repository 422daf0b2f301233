#include "pipeline/checks/check_words.h"

#include <algorithm>
#include <string>

#include "base/live_settings.h"
#include "foundation/char_classes.h"
#include "foundation/list_store_types.h"
#include "foundation/settings.h"
#include "morphology/context_patterns.h"

namespace wb::punct {

bool load_bg() { return OP && OP[opt_row::LOAD_BG].int_value != 0; }

bool capital(std::string_view w) { return !w.empty() && ascii_cyrillic_upper.has(w[0]); }

bool all_capitals(std::string_view w) {
  if (w.size() < 2) return false;
  bool cyrillic = false;
  for (char ch : w) {
    if (ascii_cyrillic_lower.has(ch) || ascii_latin_lower.has(ch)) return false;
    cyrillic = cyrillic || ascii_cyrillic_upper.has(ch);
  }
  return cyrillic;
}

bool line_break(std::string_view sep) { return has(sep, '\r') || has(sep, '\n'); }

bool in_list(int row, std::string_view w) { return find_in_b(row, std::string(w).c_str()) != nullptr; }

bool one_of(std::string_view w, std::span<const std::string_view> items) {
  return std::any_of(items.begin(), items.end(), [&](std::string_view x) { return same_word(w, x); });
}

bool exactly_one_of(std::string_view w, std::span<const std::string_view> items) {
  return std::find(items.begin(), items.end(), w) != items.end();
}

bool in_alternatives(std::string_view w, std::string_view alternatives) {
  bool found = false;
  each_alternative(alternatives, [&](std::string_view a) { found = found || same_word(w, a); });
  return found;
}

bool matches(const PunctuationPass& p, long i, std::string_view pattern, bool after_too) {
  if (i < 0 || i >= p.size()) return false;
  return (after_too ? iz3(&p.token(i), pattern.data()) : iz2(&p.token(i), pattern.data())) != 0;
}

}  // namespace wb::punct
