// Every place where a word and its related forms occur in the text of a
// source pane, one context line per occurrence in the machine-translation
// window's pane, with the counts per form in that window's status line. The
// related forms are the English forms b_english_grouped lists for the word
// and, for a Bulgarian word outside stress mode, the other forms of its
// lemma's paradigm.
#pragma once

#include <cstddef>
#include <string>

#include "platform/rich_pane.h"
#include "base/handle_types.h"

namespace wb {

using platform::COLORREF;

inline constexpr long kContextBefore = 75;   // characters before a hit
inline constexpr long kContextAfter = 60;    // characters after it
inline constexpr size_t kContextLineMax = 511;
inline constexpr int kContextStatusEvery = 100;
inline constexpr int kContextPumpEvery = 1000;

// Colours of the English terms by their number (1 the word itself) and of
// the Bulgarian forms by their number modulo 8.
COLORREF context_term_colour(int number);
COLORREF context_form_colour(int number);

// Lists the contexts into `target` (emptied first) and the summary into the
// machine window's status line: "term count ..." and, in parentheses, the
// terms without hits. find_flags are FR_DOWN, FR_WHOLEWORD and FR_MATCHCASE
// as the caller chose them; with embedded_check a hit counts only when
// is_surrounded_by_vaild says it is glued to word characters on both sides.
// Every 100 hits the status line shows the count, every 1,000 pending
// messages are dispatched, and at 2,000 and 10,000 hits of one term a
// question offers to stop that term. The source keeps its text, selection
// and first visible line. Nothing while the machine window does not exist
// or its "on" box is off.
void print_context(const char16_t* word, Pane source, Pane target, int find_flags, int embedded_check);

// The summary as the status line shows it (1251): blanks collapsed, line
// breaks as middle dots, tabs as single angle quotes.
std::string context_summary(std::string found, std::string missing);

}  // namespace wb
