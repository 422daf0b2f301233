// The steps of the word information run and the context they share.
#pragma once

#include <cstdint>
#include <string>

#include "base/handle_types.h"

namespace wb::word_info {

struct RunContext {
  Pane source = nullptr;
  Pane report = nullptr;   // where the information is printed
  Pane example = nullptr;  // where corpus examples go (may be the report pane)
  long selection_length = 0;
  std::string selection;   // 1251, trailing breaks dropped, blanks squeezed
  bool stressed = false;   // the selection held a grave accent
  std::string token;
  int words = 1;
};

bool in_window(Pane pane, Window w);

// The position label and the paragraph outline; false when the source's
// token table does not exist (the run ends).
bool position_step(const RunContext& r);
// Context lines, frequency line and passage alignment (before cleaning).
void context_steps(const RunContext& r);
// Phrase and sentence translations of a Latin token.
void phrase_translations(const RunContext& r);
void english_information(RunContext& r);
void bulgarian_example_page(const RunContext& r);
void bulgarian_information(RunContext& r);

// The find field of the find and replace window takes the selection of the
// main text or of a vocabulary test pane while its "Copy" box is ticked.
void find_field_mirror(const RunContext& r);
// Maintainer mode: the token goes quietly into the dictionary window's entry
// field and, for a selection in the vocabulary test window, into the main
// text as well.
void dictionary_field_mirror(const RunContext& r);
// The word-entry window takes the selection of the main text; a single
// stressed word is stored as a line of the lemma stress list.
void word_entry_step(const RunContext& r);
// Maintainer mode: a grey stressed form of the info window's lower pane
// into the learned stress list, with the other forms of its paradigm.
void stress_log_step(const RunContext& r);
// Maintainer mode: the notes and the explanatory entries of a Bulgarian
// token, into notes_pane (the info window's upper pane when the lower one
// reports and the word has no example page there).
Pane notes_pane(const RunContext& r);
void bulgarian_notes(const RunContext& r);
void explanatory_entries(const RunContext& r);

}  // namespace wb::word_info
