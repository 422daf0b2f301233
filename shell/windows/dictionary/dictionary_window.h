// The dictionary window (dialog 106, hMain): the look-up field (1047) and
// its one-line copy (1079) at the top right, the dictionary pane (1061)
// with the neighbourhood of the looked-up word, the definition pane (1043),
// the hyphen, output, Bulgarian and log panes, the status line (1148), the
// web look-up column, the "multi" text searches, and the maintainer's
// edit-mode controls, which start hidden.
//
// The window is the owner of the tray icon: its notices arrive as WM_USER.
// Closing it hides it while the main window is open; otherwise the program
// ends (lifecycle.h).
//
// Commands of later work (dictionary editing, the inflection entries) show
// disabled; the list is dictionary_controls_waiting().
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "base/handle_types.h"
#include "platform/window_host.h"

namespace wb {

inline constexpr int kDictionaryDialog = 106;

// Panes and labels.
inline constexpr int kAddReSaved = 1043, kAddReShort = 1047, kAddReShort3 = 1048, kAddReLong = 1050,
                     kAddReShort2 = 1051, kAddReDictionary = 1061, kAddReShortCopy = 1079,
                     kAddReHyphen = 1095, kAddReInputFile = 1109, kAddReBg = 1111;
inline constexpr int kAddLabel = 1148, kAddLabelFile = 1296;
// Buttons and check boxes the window itself reads or relabels.
inline constexpr int kAddSentence = 1171, kAddBigTrans = 1178, kAddAudioButton = 1297, kAddCancel = 1184;
inline constexpr int kAddMultiDefinitions = 1099, kAddMultiHeadwords = 1101;
inline constexpr int kAddBrowseInputFile = 1110, kAddM = 1120, kAddClearShort2 = 1082;
inline constexpr int kAddUpdateDefAfterAdd = 1166;
inline constexpr int kAddAddWord = 1052, kAddAddLine = 1053, kAddRestore = 1080, kAddPrevious = 1081,
                     kAddClear = 1059;
inline constexpr int kAddAutoOneLook = 1143, kAddAutoGoogle = 1145, kAddAutoGoogleBg = 1146,
                     kAddAutoWiktionary = 1153, kAddAutoE = 1168;
inline constexpr int kAddIpaFirst = 1064;  // its visibility tells whether edit mode is on

// Menu items of the window.
inline constexpr int kItemEditMode = 9773, kItemFont = 9774, kItemHelp = 9775, kItemCredits = 9776,
                     kItemNewVersion = 9777, kItemHelpVerbs = 9778, kItemHelpNouns = 9779,
                     kItemHelpRare = 9780, kItemCopyToMain = 9782, kItemEraseCustom = 9783,
                     kItemShowSearchLog = 9784, kItemSettings = 9785, kItemAsciiTables = 9786;

// The panes of the window that are not shell handles.
extern Pane hAddReShort2, hAddReInputFile;
// The INPUT_FILE setting as UTF-16 (at most 260 units).
extern std::u16string dir_fl;
// The font of the window's panes (the Font command replaces it); the main
// window's panes have fonts of their own.
extern platform::FontSpec hFont;
// Gives hFont to the ten panes of the window; false when it cannot be made
// (the panes keep their font then).
bool set_dictionary_pane_font(Window w);

// The window's template: 638 x 364 dialog units, every control of the
// dialog in place.
platform::DialogTemplate dictionary_window_template();

// Creates the window hidden (the start-up shows it); registers its panes.
// 0 when it cannot be made.
Window create_dictionary_window();
// Installs create_dictionary_window as the start-up's maker.
void register_dictionary_window();

// Lays the controls out for the client size: the dictionary pane and the
// status line keep the right side, the look-up panes take the rest.
void size_add(Window w);

// The edit-mode controls (and the work list) shown or hidden.
void show_dictionary_edit_controls(Window w, bool shown);

// The batch input file the "file:" field starts with: INPUT_FILE as the
// settings give it, else (unset, or a Windows drive path) "translate.txt"
// of the start folder.
std::u16string default_input_file();

// "en_bg: %i words, one %i, _ %i, - %i, %i" for the list b_en_bg.
std::string dictionary_statistics_line();

void reset_dictionary_window_state();

}  // namespace wb
