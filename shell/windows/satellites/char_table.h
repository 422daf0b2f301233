// The character table window (dialog 104, hAscii, "ASCII table"): the 256
// Windows-1251 codes with the names of the control characters, one line
// per code (line = code); codes picked from it collect in an edit as
// decimal numbers; beside it the table of every two-byte UTF-8 sequence.
//
// A double click on a list line adds its code; "Add ->" adds every
// selected line's.
#pragma once

#include <string>

#include "base/handle_types.h"
#include "platform/window_host.h"

namespace wb {

inline constexpr int kAsciiDialog = 104;
inline constexpr int kAsciiOk = 1036, kAsciiList = 1037, kAsciiCancel = 1038, kAsciiEdit = 1039, kAsciiAdd = 1040,
                     kAsciiClear = 1041, kAsciiUtf8 = 1065, kAsciiCount = 1066;

extern Window hAscii;
extern Window hAsciiList;
extern Pane hAsciiEdit, hAsciiReUtf8;

// The list item of a code (1251 text): "(%X)  %i  " and the control
// character's name, or the character and a blank.
std::string ascii_item(int code);
// The UTF-8 table: 1,920 lines "C2 80   <character>\r\n".
std::u16string utf8_table();

platform::DialogTemplate char_table_template();
// Opens the window when it is not open and shows it; returns it.
Window open_char_table();

void reset_char_table_state();

}  // namespace wb
