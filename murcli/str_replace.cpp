/*
 * Scans once from left to right, copying the text between matches and the replacement into a new
 * string. The search resumes behind each match in the original text, so inserted text is never
 * searched again: "aa" is found twice in "aaaa".
 */
#include "murcli/str_replace.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include "murcli/icu_library.h"
#include "murcli/unicode_text.h"

namespace wb::murcli {

std::u16string StrReplace(std::u16string_view text, std::u16string_view pattern, std::u16string_view replacement,
                          unsigned flags) {
  if (text.empty() || pattern.empty() || pattern.size() > text.size()) return std::u16string(text);
  const bool all = flags & ReplaceAll;
  const bool fold = flags & IgnoreCase;
  const char16_t first = pattern[0];
  // The first character is a cheap filter that spares most positions the ICU comparison.
  const char16_t first_upper = fold ? upper_unit(first) : first;
  const char16_t first_lower = fold ? lower_unit(first) : first;
  const size_t rest = pattern.size() - 1;
  auto rest_equal = [&](size_t p) {
    if (rest == 0) return true;
    const auto* a = reinterpret_cast<const UChar*>(text.data() + p + 1);
    const auto* b = reinterpret_cast<const UChar*>(pattern.data() + 1);
    if (!fold) return std::u16string_view(text.data() + p + 1, rest) == pattern.substr(1);
    UErrorCode err = U_ZERO_ERROR;
    // Both sides have the same number of units, so a match always covers exactly the pattern's
    // length. An ICU error counts as no match.
    int r = icu().u_strCaseCompare(a, static_cast<int32_t>(rest), b, static_cast<int32_t>(rest), U_FOLD_CASE_DEFAULT, &err);
    return U_SUCCESS(err) && r == 0;
  };

  std::u16string out;
  out.reserve(text.size());
  size_t copied = 0, p = 0;
  while (p + pattern.size() <= text.size()) {
    const char16_t c = text[p];
    if ((c == first || c == first_upper || c == first_lower) && rest_equal(p)) {
      out.append(text.substr(copied, p - copied));
      out.append(replacement);
      p += pattern.size();
      copied = p;
      if (!all) break;
    } else {
      ++p;
    }
  }
  // Adds the tail, or the whole text when nothing matched.
  out.append(text.substr(copied));
  return out;
}

}  // namespace wb::murcli
