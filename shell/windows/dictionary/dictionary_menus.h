// The dictionary window's menus: the label popups of the editor (parts of
// speech, manner, subject areas, characters, relations, foreign words),
// the "Insert" menu that holds them, and the View, Format, Tools and Help
// menus of the bar, which also carries the panes' "Edit" popup.
//
// The label commands (8801-8989) insert texts while an entry is edited;
// they come with dictionary editing and show greyed until then.
#pragma once

#include <vector>

#include "platform/window_host.h"

namespace wb {

inline constexpr int kFirstLabelCommand = 8801, kLastLabelCommand = 8989;

extern std::vector<platform::MenuItem> hMenuPopupForeign, hMenuPopupInsert, hMenuPopupView, hMenuPopupFormat,
    hMenuPopupTools, hMenuPopupHelp;

// Builds the label popups (also those of popups.h) and the bar's popups.
// The View menu holds 9773 only in maintainer mode.
void build_dictionary_popups(bool maintainer);
// The bar: "Insert" (only with `insert`), "Edit", "View", "Format", "Tools", "Help".
std::vector<platform::MenuItem> dictionary_menu_bar(bool insert);

// Whether the window carries out the menu command now.
bool dictionary_menu_command_built(int id);

void reset_dictionary_menus();

}  // namespace wb
