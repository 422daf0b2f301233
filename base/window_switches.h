// Check boxes, menu switches and edit fields of the windows that code
// outside the windows reads or sets.
#pragma once

#include <cstdint>
#include <string>

namespace wb {

// A check box as the program reads and sets it.
struct CheckBox {
  uint8_t checked = 0;
};
extern CheckBox hAddSentence;  // dictionary window: analyse as a sentence
extern CheckBox hBigColoring;  // main window: colour the text
// Whether the dictionary window's tray icon is installed.
extern uint8_t gl_icon_exists;
// The machine-translation window's "fast" item and its "on" box (checked
// at start).
extern uint8_t gl_MACH_FAST;
extern uint8_t gl_MACHINE_ON;
// Switches of the vocabulary test window that the word information run
// reads: show the translations; search the whole corpus even where an
// example page exists.
extern uint8_t gl_TEST_SHOW_TRANS, gl_TEST_SEARCH_IN_BULK_FORCED;
// Item 8225 of the main window's Modules menu: the corpus search is on.
extern uint8_t gl_corpus_search_on;
// The Options menu's one-shot copies item (kItemShowOnce).
extern uint8_t gl_SHOW_ONCE;
extern uint8_t isCopyTranslate_gl;  // 1 once start-up arms the clipboard capture
extern uint8_t gl_SPELLING_MODE;    // 1 while the main text window is active
// The two type-code edit fields of the word-entry window (1251 text).
extern std::string hInputEdit1, hInputEdit2;

}  // namespace wb
