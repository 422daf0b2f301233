// The dictionary window's two look-up fields: every change of the large
// field (1047) or of the one-line copy (1079) runs the analysis on the
// field's text; in the look-up mode (box "изреч." off) a word shows its
// neighbourhood in the dictionary and its definitions.
//
// Around each run the field keeps its selection and scroll position. In
// the dictionary edition (SPELL_CHECKER 0) the large field is mirrored
// into the copy field when it holds no Latin word and is shorter than
// 1,024 characters, and a field whose first 0x38 byte (UTF-16) belongs to
// "и" with a combining grave accent is set again into itself. Neither of
// these changes starts a run of its own. Emptying a field takes the tray
// balloon down and runs nothing.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/handle_types.h"

namespace wb {

inline constexpr std::size_t kMirrorMax = 1023;  // longer texts are never mirrored

// The 1251 text holds a Latin word: its first character after leading
// blanks and tabs is a Latin letter, or a later Latin letter follows a
// blank, '"', 0x93, a tab, LF or CR.
bool holds_latin_word(std::string_view text);

// The first byte 0x38 within the first 2n bytes of the text (UTF-16 little
// endian) starts the bytes 38 04 00 03: the letter и and a combining grave.
bool grave_fix_needed(std::u16string_view text, std::size_t n);

// The change notice of field 1047 or 1079 of the window.
void lookup_field_changed(Window w, int field);

}  // namespace wb
