// Stress mode: the lists a reader of speech texts needs after the unknown
// words of a report run:
//   - the words the recorded-word pack audio8 has no recording of (when its
//     index b_english_ao82 is loaded);
//   - the known words whose stressed form has no mark (counting set 96);
//   - the unknown words whose stress nothing gives (counting set 97),
//     alphabetically and/or by count;
//   - in maintainer mode with text colouring, the context-stress entries of
//     the text.
// Set 96 first holds the audio8 words and then the known words; both sets
// keep their entries until the next run, for the end of the report.
// Stress-list entries without a stress mark stop the run with a box.
#pragma once

#include "pipeline/run/text_run.h"

namespace wb {

inline constexpr int kMissingStressKnownSlot = 96;
inline constexpr int kMissingStressUnknownSlot = 97;
// More audio8 words than this ask before they are listed.
inline constexpr long kAudio8AskAbove = 2000;

// A word that begins with a digit is missing stress when it has no hyphen,
// or has one and is neither an ordinal (21-ви) nor digits with a stressable
// second part (5-годишен).
bool digit_word_missing(const char* word);

// The phase (stress mode only).
void missing_stress_lists(TextRun& run);

}  // namespace wb
