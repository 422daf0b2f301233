// The commands of the panes' shared popup menu (8084-8138), carried out on
// the current pane hReFocus: cut, copy, paste and clear, web searches of
// the selection, colouring, select all, saving the pane as RTF, UTF-8 or
// ANSI text, undo and redo, and typographic and Russian characters.
//
// Saved files are written whole through a temporary file and a rename; a
// failed write keeps the old file and says so instead of the confirmation.
#pragma once

#include <cstdint>

namespace wb {

inline constexpr int kFirstContextCommand = 8084, kLastContextCommand = 8138;
inline constexpr int kContextFindReplace = 8098;
inline constexpr int kContextConcatKey = 8087;

// One command; only the low 16 bits of the id count, and ids outside the
// range do nothing.
void ContextMenu(std::uintptr_t id);

// False for the command that waits for something the program does not
// have: the stress-concatenation entry (8087).
bool context_command_available(int id);

// Whether the program carries out a pane popup's item: the commands above
// that are available, the two audio items, "Show Big" (8250), the
// inflection types and "ДРУГ ТИП" (8801), which the windows do themselves.
bool popup_command_available(int id);
// Greys every item of the pane popups whose command is not available
// (the Undo item is set each time a popup is shown).
void grey_waiting_popup_items();

// The character that command 8105-8138 inserts (0 outside that range).
char16_t context_character(int id);

// The Bulgarian text window's title and label as when its pane is empty
// (nothing when the window is not open).
void show_bg_text_empty();

}  // namespace wb
