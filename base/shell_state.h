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
// The main window's left pane share of the free width (0: 0.4); a subtitle
// run sets it to 0.5 and lays the window out again (WM_SIZE).
extern double gl_big_left_ratio;
extern Window hInput; // the word-entry window
extern Window hBgText; // the Bulgarian text window
extern Window hStart;  // the loading splash

// Panes (null while they do not exist; a null pane ignores every call).
extern Pane hReFocus;  // the pane the user clicked last
extern Pane hBigReBot;
extern Pane hBigReRight;  // the main window's text pane
extern Pane hBigReLeft;   // the main window's result list
extern Pane hBgTextRe;    // the Bulgarian text window's pane
extern Pane hAddReDictionary;
extern Pane hAddReShort, hAddReLong, hAddReBg, hAddReHyphen;
extern Pane hInputRe1, hInputRe2, hInputReDown;
// Dictionary window: the copy field, the dictionary neighbourhood, the trace
// pane and the third information pane.
extern Pane hAddReShortCopy, hAddReSaved, hAddReShort3;
// Status labels (shown through platform::status_labels with control 0).
extern Window hBigLabel, hAddLabel;
// Status lines of the main window (controls of hBig).
inline constexpr int kBigStatusLine = 1179;
inline constexpr int kBigCodeLabel = 1276;

// A check box as the program reads and sets it.
struct CheckBox {
  uint8_t checked = 0;
};
extern CheckBox hAddSentence;  // dictionary window: analyse as a sentence
extern CheckBox hBigColoring;  // main window: colour the text
// The tray icon of the dictionary window (its id) and whether it is installed.
inline constexpr int kTrayIconId = 115;
extern uint8_t gl_icon_exists;
// The machine-translation window (0 while it does not exist), its output
// pane, its filter field and its "fast" item.
extern Window hMachine;
extern Pane hMachineRe, hMachineReFilter;
extern uint8_t gl_MACH_FAST;
// Its "on" box (checked at start) and its status line (a static control).
extern uint8_t gl_MACHINE_ON;
inline constexpr int kMachineStatusLine = 1298;
// The info window (0 while it does not exist) and its upper and lower panes.
extern Window hInfo;
extern Pane hInfoReTop, hInfoReBot;
// The panes of the vocabulary test window (null while it does not exist):
// its log, the word asked, the answer field, the bottom and the left pane.
extern Pane hTestReTop, hTestReWord, hTestReMid, hTestReBot, hTestReLeft;
// True for a pane of the vocabulary test window.
bool is_test_pane(const void* pane);
// Switches of that window that the word information run reads: show the
// translations; search the whole corpus even where an example page exists.
extern uint8_t gl_TEST_SHOW_TRANS, gl_TEST_SEARCH_IN_BULK_FORCED;
// The find and replace window's find field (null while the window is
// closed) and its "Copy" box: while ticked, selections in the main text
// become the find text.
extern Pane hReplReFind;
inline constexpr int kReplCopyBox = 1362;

// Long searches that dispatch messages while they run: the reverse search
// of the translation sets and the corpus example search, each with the
// flag that stops it. No dictionary edit starts while one runs.
extern uint8_t fg_BG_in_c_running, gl_cancel_BG_in_c;
extern uint8_t fg_rtf_running, gl_cancel_rtf;

// Where the text of the next run comes from and how it was started.
extern uint8_t gl_isFromClipboard;   // the text came from the clipboard
extern uint8_t gl_isFromFile;        // the text came from a file
extern uint8_t fg_from_dropped;      // a dropped or opened file
extern uint8_t fg_from_clipboard;
extern uint8_t gl_from_audio_button;
extern uint8_t gl_cancel;            // Esc was pressed
// Start of the current run as the main window set it: wordbench_mdate
// microseconds and processor seconds.
extern uint64_t gl_start_time_text3;
extern long double gl_start_time_text;
// The two type-code edit fields of the word-entry window (1251 text).
extern std::string hInputEdit1, hInputEdit2;

// Folders. dir_alt is the data folder ("alt" under the start folder).
extern std::filesystem::path dir_alt;
extern std::string dir_altA;              // the same as 1251 text
extern std::filesystem::path start_dir;   // the folder current at start
// The folder of an outside speech engine's custom dictionary and the
// recorded-part folders (the data folder's "wav77" and "wav78"); each is
// dir_altA when absent. Set at start-up (1251).
extern std::string gl_dir_customdic, gl_dir_wav77, gl_dir_wav78;

// The last opened or dropped file: 1251 path and UTF-16 path (empty if none).
extern std::string gl_dropped;
extern std::u16string gl_droppedW;
// Its folder with the trailing separator (set only when the path has one).
extern std::string gl_dropped_folder;
extern std::u16string gl_dropped_folderW;
// Facts about it: a file reached the main text or the entry field, its line
// ends (at most one set), a UTF-8 byte-order mark, plain 8-bit text
// (with gl_isFromFile and fg_from_dropped above).
extern uint8_t gl_0D0A, gl_0A, gl_0D;
extern uint8_t gl_fg_utf8header, gl_fg_ansi;

// The state of the text in the main window, reset when a new text arrives.
extern int gl_search_start, gl_word_start;
extern std::string gl_log;  // the correction log of the main text
extern int gl_log_ct, gl_log_ct2;

// Item 8225 of the main window's Modules menu: the corpus search is on.
extern uint8_t gl_corpus_search_on;
// Item 9864 of the main window's Options menu: the next report run writes
// the one-shot copies of the text and clears it.
inline constexpr int kItemShowOnce = 9864;
extern uint8_t gl_SHOW_ONCE;

// Version texts of the editions (dictionary, spell checker, English interface).
extern const std::u16string wordbench_version, wordbench_versionS, wordbench_versionEnglish;

extern uint8_t isCopyTranslate_gl;  // 1 once start-up arms the clipboard capture
extern uint8_t gl_SPELLING_MODE;    // 1 while the main text window is active

// Interface texts by number (interface_texts.h fills them at start-up).
inline constexpr int kLangSlots = 200;
extern std::array<std::u16string, kLangSlots> gl_lang;

}  // namespace wb
