// The corpus example search: the sentence pairs of the bulk corpus
// (cs_glob_bulk) that hold a word, one pair per line in a rich-text pane,
// coloured so that the word, its sentence and its translation stand out.
//
// A search limits the examples per source text (RTF_FILE_LIMIT_ONE) and per
// list (RTF_TOTAL_LIMIT) while gl_SEARCH_IN_C_LIMITED is set, writes its
// progress into the status label, takes one pending window message every
// fifth source text (an accelerator key sends its command instead of being
// dispatched, so Esc cancels through its command), and stops at the next source text once gl_cancel_rtf
// is 1 (fg_rtf_running is 1 meanwhile). The panes' event masks are
// switched off while it writes and restored before it returns.
#pragma once

#include <cstdint>

#include "base/handle_types.h"
#include "platform/rich_pane.h"

namespace wb {

// The header and label colour the word information passes.
inline constexpr const char* kCitationsHeader = "-------- citations --------\n";
inline constexpr platform::COLORREF kCitationsLabelColour = platform::RGB(189, 122, 189);

// English word: pairs whose English side holds it as a whole word (not
// inside a hyphenated compound), with the translation analysis and its
// statistics. 1 when at least one pair matched.
uint8_t search_EN_in_bulk(const char* word, Pane pane, const char* header,
                          platform::COLORREF label_colour);

// Bulgarian word: pairs whose Bulgarian side holds it as a whole word.
// 1 when a pair was shown in the ordinary (not single) form. The pane is
// emptied first unless `keep_text` (a search of several forms of a word
// keeps what the earlier forms showed).
uint8_t search_BG_in_bulk(const char* word, Pane pane, const char* header,
                          platform::COLORREF label_colour, bool keep_text = false);

// The examples of the word under the caret (or the selection) of `source`
// into `out`: an English word by search_EN_in_bulk, a Bulgarian one by
// search_BG_in_bulk. 1 when something was shown.
int show_examples_of_selection(Pane source, Pane out);

// When the first corpus list did not load but others did, the first search
// of a run says so at the top of its pane; this forgets that it was said.
void reset_example_search_state();

}  // namespace wb
