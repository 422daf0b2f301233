// The English-English definition of a word (wl_english2) appended below a
// rule, with its part of speech, the word itself, usage and frequency marks
// highlighted; the headword it refers to and, for a word with an
// apostrophe, its apostrophe-free form follow.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/handle_types.h"

namespace wb {

inline constexpr std::array<std::string_view, 24> kPartOfSpeechMarks{
    ") n ",        ") v ",        ") adv ",      ") adj ",        ") prep ",    ") n pl. ",
    ") pl. ",      ") interj ",   ") prp of ",   ") pt/pp of ",   ") vi ",      ") vt ",
    ") conj ",     ") pron ",     ") n & vt ",   ") pp & adj ",   ") n & v ",   ") adj & n ",
    ") pp ",       ") pp ",       ") imp. ",     ") adj & adv ",  ") n & interj ", ") pron & adj "};

// Appends the definition of the word (Windows-1251); with
// to_dictionary_window it is also copied into hAddReShort3 and, once per
// word, into hAddReLong.
void print_English_definition(Pane pane, const char* word, uint8_t to_dictionary_window);

}  // namespace wb
