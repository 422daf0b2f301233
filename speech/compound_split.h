// A long word without a recording of its own, read as two recorded words:
// the first cut where both halves are listed Bulgarian words with part
// lists of their own. And two consonant tests of the syllable reader.
#pragma once

#include <string>
#include <string_view>

namespace wb {

// 1 with the two halves (each at most 127 bytes), else 0 with both empty.
// A listed and recorded half of three bytes or fewer ends the search with 0.
int get_two_parts(std::string_view word, std::string& first, std::string& second);

// 1 when every byte is a consonant (not й), "-" or "`"; an empty text too.
int cyrillic_conson_only(std::string_view text);
// The length of the longest run of consonants.
int cyrillic_conson_max_continuous(std::string_view text);

}  // namespace wb
