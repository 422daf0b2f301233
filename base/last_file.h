// The last opened or dropped file and the facts read from it.
#pragma once

#include <cstdint>
#include <string>

namespace wb {

// Its 1251 path and UTF-16 path (empty if none).
extern std::string gl_dropped;
extern std::u16string gl_droppedW;
// Its folder with the trailing separator (set only when the path has one).
extern std::string gl_dropped_folder;
extern std::u16string gl_dropped_folderW;
// The file the main window's text pane took its text from (UTF-16; empty
// while its text came from no file). A file loaded into another pane
// changes the paths above, never this one: the text pane's saves offer
// this file only.
extern std::u16string gl_text_fileW;
// A file reached the main text or the entry field: its line ends (at most
// one set), a UTF-8 byte-order mark, plain 8-bit text (with gl_isFromFile
// and fg_from_dropped in run_state.h).
extern uint8_t gl_0D0A, gl_0A, gl_0D;
extern uint8_t gl_fg_utf8header, gl_fg_ansi;

}  // namespace wb
