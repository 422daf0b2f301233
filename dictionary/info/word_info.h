// The word information run (GetCleanToken): a selection made with the
// mouse in a pane is cleaned into a token (a word, a phrase or a short
// sentence) and explained: the report pane, the two panes of the info
// window, the machine-translation window and the main window's status
// lines receive what the dictionary, the stress lists, the morphology, the
// sentence memories and the corpus say about it.
//
// One run at a time: a call while a run is under way (the corpus searches
// let window messages through) only gives the source pane the focus. The
// report and example panes send no notifications while the run prints.
//
// A plain click (empty selection) in the main text pane or the Bulgarian
// text pane only updates the position label (control 1276 of the main
// window) and, in novel or maintainer mode, the paragraph outline in the
// bottom pane.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/handle_types.h"
#include "foundation/token_bounds.h"

namespace wb {

// 1 while a run is under way.
extern uint8_t gl_GetCleanTokenRunning;
// Set while a run has put a sentence translation into the info window's
// upper pane (the English entry is then not printed there); cleared when
// the run ends. The main and Bulgarian text windows clear it instead of
// analysing their text when a change notice finds it set.
extern uint8_t gl_info_printed;
// The main window's "On" box (1208): 0 stops every run but its speech.
extern uint8_t gl_BIG_ACTIVE;
// 1 during a run started by a right click on the main window's Refresh.
extern uint8_t gl_inc_method;
// The main window's Options item 9899: citations also for selections in
// its result list.
extern uint8_t gl_SEARCH_IN_C_FROM_LEFT;

// A selection of this many characters or more is refused with
// "SELECTION SIZE: %d (> 256)" in the main window's status line.
inline constexpr long kSelectionLimit = 256;
// A Latin phrase of more words is not explained.
inline constexpr int kTokenWordLimit = 30;

// The selection text as the run reads it: trailing line breaks dropped
// (their number in `dropped`), blanks squeezed.
std::string trim_selection_text(std::string_view selection, int* dropped = nullptr);
// The token of a selection text: quotation marks at its ends and grave
// accents dropped, lines joined (a hyphen at a line end joins the word),
// cut at the first '^', tabs to blanks, 0x92 to the apostrophe, blanks
// squeezed.
std::string clean_token(std::string_view selection_text);
// A Latin token (first or second byte a Latin letter): blanks become '_';
// `words` counts them plus one.
bool latin_phrase(std::string& token, int* words);
// True when the token is explained as Bulgarian (first byte a Cyrillic
// letter, Ё ё included); anything else is English.
bool bulgarian_token(std::string_view token);

// The label of the token under the caret: "%s %d" (word, index) or, for a
// selection, "%s %d(%d)" with its length; cut to 63 characters.
std::string position_label(const char* word, long index, long selection_length);
// The token of the table [first, end) under the caret position: the last
// token whose offset is at most the caret; before the first word the first,
// after the last word the last. Null for an empty table.
const TextToken* caret_token(const TextToken* first, const TextToken* end, long caret);

// The paragraph outline of the table [first, end) for a caret position: a
// line per paragraph (the first token, a line starting with '>', the last
// token begin one; the last token's is not listed): "(length) " and its
// first words, ending in "\r"; the clicked paragraph's line is preceded by
// "(distance) " of the caret token from its start. grey_end: the end of
// the lines before it; caret_line: where the caret goes.
std::string paragraph_outline(const TextToken* first, const TextToken* end, long caret, long* grey_end,
                              long* caret_line);

// The run. `caller` names the call site (7 main text and info panes, 77
// bottom pane, 9 machine-translation pane, 12 Bulgarian text pane, 2, 3,
// 16, 17 the main window's own calls); the run does not read it. Returns
// 0 on the early ends.
int GetCleanToken(Pane source, int caller);
// The main window's own caller codes: a result-list click, a curation
// command, a right click on Refresh (or "C"), a right click on "h".
inline constexpr int kCallerResultList = 2, kCallerCuration = 3, kCallerRefresh = 16, kCallerHard = 17;

// The selection a pane had when the left button went down; a release with
// another selection starts a run (word_info_click).
extern long gl_onbuttondown_min, gl_onbuttondown_max;
// The click handling of a pane that explains its selections: button down
// records the selection and shows it; button up starts the run when the
// selection moved, and the pane becomes the current pane.
void word_info_click(Pane pane, unsigned mouse_message, int caller);

void reset_word_info_state();

}  // namespace wb
