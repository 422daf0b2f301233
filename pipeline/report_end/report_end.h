// The end of the report block (after the reports and checks, before the
// machine translation): the punctuation block's heading, the subtitle
// table and its "NO_TIME_CODE" file, and the colouring passes that need the
// whole token table: collocations, stress concatenations, English words
// missing from the translation sets, hard and rare English words, the
// stress colours of words with variable or unknown stress and the clitic
// check after "на". The source pane is not redrawn during the passes.
#pragma once

#include <filesystem>
#include <string_view>

#include "foundation/result_files.h"
#include "pipeline/run/text_run.h"

namespace wb {

// The phase.
void report_end(TextRun& run);

// The passes, each on its own (the phase calls them in this order).
void write_subtitle_files(const TextRun& run);
void colour_missing_english(const TextRun& run);
void colour_hard_and_rare(const TextRun& run);
void colour_variable_stress(const TextRun& run);
void colour_clitics_after_na(const TextRun& run);

}  // namespace wb
