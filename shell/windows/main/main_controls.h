// The controls of the main text window (dialog 117): the template and what
// its creation gives them (captions by edition, tooltips, fonts, check
// states from the live copies, what the edition, the data and the mode
// show or hide).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/handle_types.h"
#include "dictionary/info/word_info.h"
#include "platform/window_host.h"

namespace wb {

inline constexpr int kMainDialog = 117;
// Panes and labels.
inline constexpr int kBigReLeft = 1170, kBigReRight = 1171, kBigReBot = 1173;
inline constexpr int kBigLabel = 1179, kBigLabelUp = 1276;
// Buttons of the text.
inline constexpr int kBigClear = 1172, kBigRefresh = 1263, kBigUndo = 1212, kBigRedo = 1213;
// The window's own keys Ctrl+Z, and Ctrl+Y or Ctrl+Shift+Z, wherever its
// focus is: undo and redo.
inline constexpr int kKeyUndo = 40071, kKeyRedo = 40072;
inline constexpr int kBigFindReplace = 1241, kBigPaste = 1319, kBigMin = 1350;
// Check boxes.
inline constexpr int kBigActive = 1208, kBigWrap = 1243, kBigUppercase = 1015, kBigLatin = 1267,
                     kBigColorRare = 1268, kBigColoring = 1265, kBigRealTime = 1246, kBigSpellClip = 1247;
inline constexpr int kBigColors = 1270;  // the legend of the rarity colours
// The user word list, pronunciation, the information window, hard words.
inline constexpr int kBigAddCustom = 1248, kBigShowCustom = 1249, kBigEraseCustom = 1250;
inline constexpr int kBigAudioButton = 1271, kBigAudioRead = 1320, kBigInfo = 1272;
inline constexpr int kBigHard = 1274, kBigHard3 = 1321;
// The sentence-set buttons: slot 0 of the plain, custom and comma families.
inline constexpr int kBigSent = 1275, kBigSentCust = 1294, kBigSentComma = 1317;
// Web look-ups; 1211 and 1222 open pages of the scanned dictionaries.
inline constexpr int kBigGoogleTr = 1214, kBigNov = 1211, kBigNov2 = 1222;
// The stress-concatenation buttons (shown in the stress mode).
inline constexpr int kBigConcatFast = 1324, kBigConcatClitic = 1325, kBigConcatPref = 1326;

// The legend of the rarity colours (1270): the source pane's colours of
// rare words, from the least rare to the rarest.
std::vector<std::uint32_t> rarity_legend();

// The web look-up buttons of the left column and the five programmable ones.
std::span<const int> main_web_buttons();
// The curation buttons (maintainer mode), 1274 and 1321 among them, and the
// three stress-concatenation buttons.
std::span<const int> main_curation_buttons();

// Process-wide state the creation writes.
// gl_BIG_ACTIVE, the copy of the "On" box 1208: dictionary/info/word_info.h
extern int gl_big_splitter_width, gl_big_splitter_height;
extern int gl_bigtop;

// An outside speech engine's dictionary folder and a wav77 folder are both
// there (apart from the data folder): its click speaks, not "?", and "R"
// does not show.
bool outside_speech_folders();

platform::DialogTemplate main_window_template();

// The controls of a new main window: handles, fonts, colours, captions and
// buttons (the menus and the layout are the window's own).
void init_main_controls(Window w);

void reset_main_controls_state();

}  // namespace wb
