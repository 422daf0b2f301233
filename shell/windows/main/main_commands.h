// Commands of the main text window kept apart from its procedure: the File
// menu (open, the three saves), the Format menu's case commands, the Help
// menu and the donation item, and the second actions of right clicks on
// the band's buttons (the look-up column's second addresses among them).
#pragma once

#include <string>
#include <string_view>

#include "base/handle_types.h"

namespace wb {

inline constexpr int kItemLower = 9797, kItemUpper = 9798;
inline constexpr int kFirstHelpItem = 9799, kItemStats = 9803, kItemNewVersionBig = 9804, kItemAboutBig = 9805,
                     kItemDonateBig = 9806;

// A command of these menus; false when the id is none of them.
bool main_file_command(Window w, int id);
bool main_format_command(Window w, int id);
bool main_help_command(Window w, int id);
// 9791: the recent file into the text pane as Open loads a file (real time
// and the clipboard capture stop); a file that is gone is reported.
void open_recent_into_text_pane(Window w);
// A file into the text pane as File > Open loads it: "On" ticked, real time
// and the clipboard capture stopped, then the file.
void open_into_text_pane(Window w, const std::u16string& file);
// Whether the window carries the command out (the menus grey the rest).
bool main_command_built(int id);

// A right click at the screen point on one of the buttons handled here:
// true when one took it (the message is then done).
bool main_button_right_click(Window w, int x, int y);

// 9797 and 9798 on a text: the basic Cyrillic letters by their fixed
// offset, every other letter by its wide case.
std::u16string lower_text(std::u16string_view text);
std::u16string upper_text(std::u16string_view text);

// The correction log's file name beside a saved file named `name`.
std::u16string correction_log_name(std::u16string_view name);
// After a save in 1251: characters the code page cannot hold were written
// as '?'; when there were any, a box says how many.
void tell_of_characters_1251_lacks(std::u16string_view text);
// The statistics text of 9803.
std::u16string statistics_text();

}  // namespace wb
