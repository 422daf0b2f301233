// The report-mode word pass.
//
// For every token the tokeniser takes in during a report run the pass
// writes the progress line, traces the token into the dictionary window
// when that window is in front, sorts the word into numbers, words with
// digits, Latin words and Bulgarian words, and gives a Bulgarian word its
// spelling verdict (or, in stress mode, its stress colours): the word is
// coloured in the source pane and the words it cannot accept go into the
// single counting set, which the unknown-word list prints.
#pragma once

#include <string>
#include <string_view>

#include "pipeline/run/text_run.h"

namespace wb {

// One token of the word pass (the token is run.step).
void report_word_pass(TextRun& run);

// The progress line for a count of tokens seen and the word count; empty
// when none is shown for them.
std::string word_pass_progress(uint64_t tokens_seen, uint64_t word_count);

// How the trace shows a separator (1251).
std::string trace_separator(std::string_view separator);

// Forgets the colour of the last reported word.
void reset_word_pass_state();

}  // namespace wb
