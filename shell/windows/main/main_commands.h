// Commands of the main text window kept apart from its procedure: the File
// menu (open, the three saves), the Format menu's case commands, the Help
// menu and the donation item, and the second actions of right clicks on
// the band's buttons (the look-up column's second addresses among them).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include <string_view>

#include "base/handle_types.h"
#include "shell/files/opened_files.h"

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
// A file into the text pane as File > Open loads it: read and checked
// first, then, unless the user keeps the text the pane holds
// (may_replace_text_pane), "On" ticked, real time and the clipboard
// capture stopped, and the file loaded.
void open_into_text_pane(Window w, const std::u16string& file);
// The same for the file at `path`, else the first of `drop` (files dropped
// on the text pane or the dictionary window's look-up field).
void file_into_text_pane(Window w, const std::vector<std::u16string>* drop, const char16_t* path);
// The file at `path`, else the first of `drop`, for the text pane: read
// and checked first (a file that cannot be read asks nothing), then, when
// the pane holds text no file holds, the question below; after a question
// the file is read again, as the answer left it (saved into that very
// file, say). Nothing when it cannot be read or the user keeps the text.
std::optional<UserFileText> file_for_text_pane(Window w, const std::vector<std::u16string>* drop,
                                               const char16_t* path);
// Asked before anything replaces the text pane's whole text (a file opened,
// dropped or handed over by a second start, a folder run's texts): when
// the pane holds text that no file holds (typed, pasted, changed since it
// was loaded or saved and not changed back: text_pane_file.h), a box in
// the interface's language offers to save it (as File > Save as UTF-8
// does), to leave it, or to keep it.
enum class Replacing : std::uint8_t {
  keep,          // kept: nothing may replace it
  nothing_lost,  // nothing asked: no text that no file holds
  asked,         // asked, and saved or left
};
Replacing ask_before_replacing(Window w);
// True when the replacement may go on: nothing to lose, left, or saved.
bool may_replace_text_pane(Window w);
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
// Whether text saved in 1251 comes back whole (no '?', no ѝ saved as и):
// only then does the saved file hold the text.
bool held_whole_in_1251(std::u16string_view text);
// The statistics text of 9803.
std::u16string statistics_text();

}  // namespace wb
