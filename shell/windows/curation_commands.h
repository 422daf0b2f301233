// The main window's curation commands (maintainer mode): the buttons of the
// curation rows and the target menu items, each one fixed call of a
// dictionary editor (dictionary/curation_table.h), then, where the table
// says so, the word information of the text pane's selection again.
//
// The sentence-set editor is called directly. The translation-set and
// English-list editors are installed by the program that has them
// (set_curation_writers); until then their commands are greyed.
#pragma once

#include "base/shell_state.h"

namespace wb {

struct CurationWriters {
  void (*translation_set)(int set, int first_free, int lower_case) = nullptr;
  void (*english_list)(int list) = nullptr;
};
void set_curation_writers(const CurationWriters& writers);

// True when the command's editor is in the program.
bool curation_command_built(int id);
// Carries out a curation command; false for any other id or one whose
// editor is missing.
bool curation_command(Window w, int id);
// Enables the curation buttons whose editor exists.
void enable_curation_buttons(Window w);

}  // namespace wb
