// The reports after the word pass of a report run: the main-pane counts
// and token sets, the text kind, the single-word look-up, the statistics
// line, then the report lists of Latin and English words and of unknown
// words.
#pragma once

#include <cstdint>

#include "foundation/token_bounds.h"
#include "pipeline/run/text_run.h"

namespace wb {

// Tokens whose word is "the", "a", "an", "of" (any case) in the last
// report run over the main pane.
extern int gl_the_ct, gl_a_ct, gl_an_ct, gl_of_ct;
// The main text is a subtitle text / an e-book text in the tagged format.
extern uint8_t gl_fg_subtitle, gl_fg_sfb;

// G4 slot of the separators of the main pane's tokens.
inline constexpr int kSeparatorSlot = 3;

// The phases.
void reports_after_word_pass(TextRun& run);
void latin_word_lists(TextRun& run);
void unknown_word_lists(TextRun& run);

// The statistics line for T word tokens with the pools' bytes used.
std::string statistics_line(uint64_t tokens, uint64_t word_count, size_t word_bytes,
                            size_t separator_bytes, bool first_separator_empty);

// The colour of an English word list entry of at least 3 bytes that is
// not capitalised, by its rank (500,000: no rank).
uint32_t english_rank_colour(int rank, bool known);

void reset_report_state();

}  // namespace wb
