// The Bulgarian text window's token table (sen_floor2 .. sen_nd2, created by
// smake2 in pipeline/tokens/token_tables.h) and its tokeniser.
//
// translate_bgtext cuts the pane's text by the main tokeniser's rules into
// the table (no look-up, no colouring), then leaves in G4 set 1 the
// distinct words with their counts and in set 4 the same words with their
// match weights times 100 (match_weights.h), and writes a statistics line
// into the window's status label.
//
// A text of at most one word that does not start with a Bulgarian letter
// leaves the table empty. A text with more tokens than the table holds is
// refused with a box naming MAX_WORDS_IN_FILE: the table is left empty, the
// pane keeps its text and the program goes on.
#pragma once

#include <cstdint>
#include <string>

#include "base/handle_types.h"

namespace wb {

// The status label of the Bulgarian text window (0 while it does not exist).
extern Window hBgTextLabel;

struct BgTextBuild {
  long tokens = 0;          // T: tokens kept (the trailing-text token included)
  uint64_t estimate = 0;    // the word counter's estimate
  bool refused = false;     // the table could not hold the text
  std::string statistics;   // the label's last line (empty: none written)
};

// Rebuilds the table from a Windows-1251 text (paragraph ends as single
// CR). Leading blanks are counted into every offset. Progress and
// statistics go to `label` when it is not 0; pending window messages are
// dispatched every respond_token tokens.
BgTextBuild build_bgtext_table(std::string text, Window label);

// The same from the whole text of the pane; the pane's colouring is
// cleared first (unless the dictionary window asked for the run) and its
// undo history dropped for texts of two tokens or more.
BgTextBuild translate_bgtext(Pane pane, Window label);

// The table emptied, the two sets and the token count cleared.
void reset_bgtext_table();

// Tokens between message pumps of long token loops:
// RESPOND_TOKEN x (9 x gl_SPELLING_MODE + 1), at least 1.
long respond_token();

}  // namespace wb
