// The popup menus of the panes, built once at start-up and kept for the
// whole process: the dictionary window's pane popup, the popup of every
// other window's panes, the two character submenus they share, and the
// menu of Bulgarian inflection types with its five submenus.
//
// A menu is a tree of platform menu items; the command ids:
//   8084-8138  edit, web, save, undo and character commands (ContextMenu)
//   8200       the audio item (a green bitmap): speak the pane's selection
//   8201       the second audio item (a green bitmap)
//   8250       "Show Big" (dictionary window popup only)
//   8252-8799  inflection types, id = IncID(type id)
//   8801       "ДРУГ ТИП": the word-entry window
// The menus are data; which of their commands the program can carry out is
// decided by the windows that show them (an item whose work is missing is
// greyed there).
#pragma once

#include <vector>

#include "platform/window_host.h"

namespace wb {

using PopupMenu = std::vector<platform::MenuItem>;

inline constexpr int kPopupAudio = 8200, kPopupAudio2 = 8201, kPopupShowBig = 8250;
inline constexpr int kPopupUndo = 8103, kPopupRedo = 8104;
inline constexpr int kPopupFirstType = 8252, kPopupLastType = 8799, kPopupOtherType = 8801;
// The colours of the green and the red audio bitmaps (0x00BBGGRR).
inline constexpr std::uint32_t kAudioGreen = 0x00B000, kAudioRed = 0x0000D0;

extern PopupMenu hMenuPopupEdit, hMenuPopupAll, hMenuPopupSpecialChars, hMenuPopupRussianChars;
extern PopupMenu hMenuPopupBgType, hMenuPopupBgMale, hMenuPopupBgFemale, hMenuPopupBgNeutral, hMenuPopupBgVerb,
    hMenuPopupBgAdj;

// What the popups depend on, taken by the start-up.
struct PopupConditions {
  bool maintainer = false;     // REGKEY is the maintainer code: four items on top of hMenuPopupAll
  bool english_audio = false;  // an English audio index list is loaded: item 8200
  // The speech engine's custom-dictionary folder and the recorded-part
  // folder were both found outside the data folder: item 8201.
  bool outside_speech = false;
};

// Some English audio index list (b_english_ao0, ao1, ao2 or ao8) holds
// entries.
bool english_audio_lists_loaded();

// Builds hMenuPopupEdit, hMenuPopupSpecialChars, hMenuPopupRussianChars and
// hMenuPopupAll.
void context_menus(const PopupConditions& c);
// Builds hMenuPopupBgType and its five submenus; hangs hMenuPopupEdit into
// it as "Едит", so it runs after context_menus. Needs the inflection types'
// code index; a type the index lacks keeps its text, greyed, without an id.
void bgtypes_popup_menus();
// The command id of the type with the type id (its index in the type table).
int IncID(int type_id);

// Every command id in the menu and its submenus, in menu order.
std::vector<int> popup_command_ids(const PopupMenu& menu);

void reset_popup_menus();

}  // namespace wb
