// Replacement of the first or every occurrence of a pattern in a text.
#pragma once

#include <string>
#include <string_view>

namespace wb::murcli {

enum ReplaceFlags : unsigned {
  ReplaceAll = 1,  // every occurrence, else only the first
  IgnoreCase = 2,
};

// Occurrences do not overlap; an empty text or pattern gives the text
// unchanged. With IgnoreCase the first character is matched in its upper- and
// lower-case forms and the rest by case-folded comparison.
std::u16string StrReplace(std::u16string_view text, std::u16string_view pattern, std::u16string_view replacement,
                          unsigned flags);

}  // namespace wb::murcli
