// The steps of one aligner run, in the order find_bg_part takes them. Part
// of the aligner (aligner.h); declared apart so that each can be reached
// on its own.
#pragma once

#include <cstdint>

#include "corpus/aligner.h"
#include "corpus/aligner_output.h"

namespace wb::aligner_detail {

// Whether a run may start: the Bulgarian text window open with its table,
// both tables filled, no run in progress. Locate and occurrences give the
// main text pane the focus first.
bool run_can_start(uint8_t mode);

// The run record of the arguments over both tables; a test pass keeps
// the step and range it replaces.
AlignRun new_run(uint8_t mode, uint8_t test_pass, uint8_t folder_run, uint8_t no_walk_after_test,
                 uint8_t alt_weights);

// sel_first and sel_end from the main pane's selection [sel_min, sel_max)
// (text offsets). An empty selection is the text's start for the walks;
// for locate it is the clicked place: the word the caret stands in or
// just after.
void selection_tokens(AlignRun& run, long sel_min, long sel_max);

// First and end positions, the step and the planned step count.
void plan_walk(AlignRun& run);
// The position after pos.
long next_position(const AlignRun& run, long pos);

// How a step left the walk.
enum class StepEnd : uint8_t {
  next,           // go on
  single_token,   // the Bulgarian text is one token: the run ends at once
  no_good,        // a folder run whose windows stopped matching
  offset_too_big, // a folder test pass drifting too far
  stopped,        // Stop between the steps of a folder run
};
// One step at run.pos: window, search, marks, lines and files.
StepEnd align_step(AlignRun& run, AlignStreams& streams);

// The test pass's own step and range back as they were.
void restore_test_settings(const AlignRun& run);

// After a walk that ended (normally or by Stop): the folder report's
// failure lines, the new range of a test pass that went to its end, and
// whether the producing walk follows.
bool finish_run(const AlignRun& run, StepEnd end);

}  // namespace wb::aligner_detail
