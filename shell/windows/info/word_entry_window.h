// The word-entry window (dialog 118, hInput, " Input"): a Bulgarian word,
// or a phrase of two words, is given an inflection type. While the user
// types, the output pane shows what the dictionary knows of the word and
// the type fields get a proposal; the OK buttons print the paradigm for the
// chosen type; "add" appends the entry to one of the two collecting files
// of the data folder (file2.txt unstressed, file3.txt stressed) with a
// numbered backup and to the new-word list; "load", "load3" and "save"
// show and rewrite those files.
//
// The type fields (1356, 1357) are one-line panes whose texts are
// hInputEdit1 and hInputEdit2 (the paradigm printers read and set those).
// Files are written through the one save path: a failure leaves the old
// file whole and says so. The similar-words list of the analysis is not in
// this program yet and is left out.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/handle_types.h"
#include "platform/window_host.h"

namespace wb {

inline constexpr int kInputDialog = 118;
inline constexpr int kInputRe1 = 1185, kInputOk = 1186, kInputCancel = 1187, kInputOkNoSplit = 1188,
                     kInputRe2 = 1189, kInputReDown = 1190, kInputEdit1 = 1356, kInputEdit2 = 1357,
                     kInputAdd = 1358, kInputLoad = 1359, kInputSave = 1360, kInputOk2 = 1361, kInputCopy = 1362,
                     kInputClr2 = 1363, kInputNoSplit = 1364, kInputLoad3 = 1365;
// The main window's Tools item that opens the window.
inline constexpr int kItemBgTypes = 9825;

platform::DialogTemplate word_entry_template();

// Opens the window when it is not open (its first word taken from the
// owner: the main window's focused selection or the dictionary window's
// look-up field), shows it; returns it.
Window open_word_entry_window(Window owner);

// The type the ending of a word (1251) proposes; empty when no rule fits.
std::string proposed_type_by_ending(std::string_view word);

// The number of the next backup copy in the folder: the smallest n from 1
// whose "<name>_%06u.txt" is not there.
unsigned next_backup_number(const std::string& folder_name, const std::filesystem::path& folder);

void reset_word_entry_state();

}  // namespace wb
