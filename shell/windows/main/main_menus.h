// The menu bar of the main text window, built anew at every creation from
// the edition flags, maintainer mode, the counts of the loaded lists and the
// live copies: File, Format, Options (with its submenus), Modules (with the
// speech-preparation submenu), Tools and Help, and "Дарение" on the bar
// outside maintainer mode.
//
// Items whose command this program does not carry out yet are greyed; every
// checkable item starts with the check mark of its live copy.
#pragma once

#include <cstdint>
#include <vector>

#include "base/handle_types.h"
#include "dictionary/info/word_info.h"
#include "corpus/corpus_state.h"
#include "platform/window_host.h"
#include "speech/word_pronunciation.h"

namespace wb {

// Items of the File menu.
inline constexpr int kItemOpen = 9787, kItemSave = 9788, kItemSaveUtf8 = 9789, kItemSaveUtf16 = 9790;
inline constexpr int kItemRecent = 9791, kItemSaveBookmark = 9792, kItemLoadBookmark = 9793;
// Items other windows and commands address.
inline constexpr int kItemDonate = 9806;
inline constexpr int kItemCheckPunctuation = 9827;
// Modules: the machine-translation and the context mode (the machine-translation window).
inline constexpr int kItemMachineTranslation = 9822, kItemShowContext = 9823;
inline constexpr int kItemTreatAsUnknown = 9851, kItemTreatAsUnknownCase = 9852;
inline constexpr int kItemShowMessages = 9861;  // kItemShowOnce: base/window_handles.h
inline constexpr int kItemDictionaryWindow = 9824, kItemCorpusSearch = 8225;
// Modules: the corpus examples of the word under the caret of the current
// pane, into the bottom pane (until a click brings the word information).
inline constexpr int kItemCorpusExamples = 9990;
inline constexpr int kItemRemoveStress = 9846, kItemStressMode = 9831, kItemPrintDown = 9863;
// The prepared reading text: numbers, abbreviations written as words.
inline constexpr int kItemPrepareNumbers = 9845, kItemPrepareAbbreviations = 9847;
// Speech preparation: the main text cut into phrases for an outside voice.
inline constexpr int kItemExportPhrases = 9848;

// Run flags the menus show that are no settings keys (cleared at start-up).
extern uint8_t gl_SEN_ONLY, gl_REMOVE_STRESS_AND_PHRASES;  // gl_SHOW_ONCE: base
// gl_SEARCH_IN_C_FROM_LEFT: dictionary/info/word_info.h; gl_SEARCH_IN_C_NO_BG: corpus
// The pronunciation switches without a key: speech/word_pronunciation.h.

// The whole bar for the current state, built first when the window is
// made. Reads the
// recent-file record; a record that cannot be opened is reported and the
// bar is built without the recent file.
std::vector<platform::MenuItem> build_main_menus();

// The live copy behind a checkable item (null for items without one).
uint8_t* menu_check_source(int id);
// The item switches its live copy by the toggle rule (its check mark, then
// the copy follows).
bool is_menu_toggle(int id);

// The check marks from the live copies, 9824 from the dictionary window,
// 9852 greyed while gl_TREAT_AS_UNKNOWN is 0, and the items the edition or
// mode does not offer removed.
void apply_main_menu_state(Window w);

// Some English recorded-audio list (ao0, ao1, ao2 or ao8) is loaded.
bool english_audio_loaded();

// Commands the main window carries out; the others are greyed.
bool main_menu_command_built(int id);

void reset_main_menus_state();

}  // namespace wb
