// Process-wide state the shell owns and lower subsystems read: window and
// pane handles, folders, the last loaded file and the interface texts.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/message_box.h"

namespace wb::platform {
class RichPane;
}

namespace wb {

using platform::Window;
using Pane = platform::RichPane*;

// Windows (0 while they do not exist).
extern Window hMain;  // the dictionary window; also known as hAdd
extern Window hBig;   // the main text window
extern Window hInput; // the word-entry window

// Panes (null while they do not exist; a null pane ignores every call).
extern Pane hReFocus;  // the pane the user clicked last
extern Pane hBigReBot;
extern Pane hAddReShort, hAddReLong, hAddReBg, hAddReHyphen;
extern Pane hInputRe1, hInputRe2, hInputReDown;
// The two type-code edit fields of the word-entry window (1251 text).
extern std::string hInputEdit1, hInputEdit2;

// Folders. dir_alt is the data folder ("alt" under the start folder).
extern std::filesystem::path dir_alt;
extern std::string dir_altA;              // the same as 1251 text
extern std::filesystem::path start_dir;   // the folder current at start

// The last opened or dropped file: 1251 path and UTF-16 path (empty if none).
extern std::string gl_dropped;
extern std::u16string gl_droppedW;

extern uint8_t isCopyTranslate_gl;  // clipboard capture flag
extern uint8_t gl_SPELLING_MODE;    // 1 while the main text window is active

// Interface texts by number (interface_texts.h fills them at start-up).
inline constexpr int kLangSlots = 200;
extern std::array<std::u16string, kLangSlots> gl_lang;

}  // namespace wb
