// The dictionary window's edit-mode commands that write entries and insert
// their parts:
//
// - the ADD files: "add1", "keep1", F12, "add2", "keep2" append the entry
//   field to "file1.txt" or "file2.txt" in the data folder (with a numbered
//   backup copy in the folder "file1" or "file2" after every add), "save1"
//   and "save2" write the ADD pane into its file, "load1" and "load2" show
//   a file in the ADD pane, "e1" and "e2" empty one after a backup into
//   "file1_OLD" or "file2_OLD", and "Export" merges ADD file 1 into a new
//   dictionary file "b_en_bg0.txt" (the running dictionary is not changed);
//   only the file shown last can be saved or emptied;
// - "abb", "nam", "prop": the entry's forms of the type abbr, name or propr,
//   then "add2";
// - the insertion buttons: the ten IPA symbols (also F1-F10), the part of
//   speech and sense markers, " pl. of ", " alt. spelling of ", " (or ",
//   and the automatic inflection ("sf") and prefix ("pf") entries.
//
// Every file is written through the one save path: a failure leaves the
// file as it was, says why in a box, and the entry stays in the field. An
// entry with a character the 8-bit file cannot hold is refused with a box.
#pragma once

#include "base/handle_types.h"

namespace wb {

// Commands of the ADD files.
inline constexpr int kAddAdd1 = 1044, kAddAdd2 = 1045, kAddExport = 1046, kAddSave1 = 1055, kAddKeep2 = 1056,
                     kAddKeep1 = 1057, kAddEmpty1 = 1058, kAddEmpty2 = 1060, kAddSave2 = 1074, kAddLoad1 = 1075,
                     kAddLoad2 = 1076, kAccelAddEntry = 40041;
// "abb", "nam", "prop" and the types they print.
inline constexpr int kAddAbbr = 1113, kAddName = 1114, kAddPropr = 1119;
// Insertion buttons of entry parts.
inline constexpr int kAddAltSpell = 1091, kAddSuffix = 1092, kAddPrefix = 1093, kAddOr = 1094, kAddAlso = 1096,
                     kAddPlOf = 1097, kAddAtSign = 1102, kPopupAltSpelling = 8956;

// Carries out one of the commands above; false for any other id.
bool dictionary_edit_command(Window w, int id);
// True for the commands this file carries out.
bool dictionary_edit_command_built(int id);

}  // namespace wb
