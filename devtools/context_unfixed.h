// The harvesters' context line of a main-table token and the separator
// tests they sort contexts by.
//
// get_context_string_UNFIXED writes the words and separators around the
// token as the text has them (no marks, control characters kept): seven
// tokens each way, cut back to a sentence start and end found at most four
// tokens beyond (else nine tokens back and up to eight on), then trimmed so
// that at most three sentences stand on either side. A word whose stress
// the words before it decide (after да / ще, or a forbidden verb reading
// after a verb) gets a narrower window: four tokens each way, two searched
// beyond. The first token gives only an opening quote or a spaced dash of
// its separator; the line closes with the start of the next separator.
// Separators are cut to 15 bytes, words to 39, the close to 23; the line
// to the buffer. Mode 1 also marks the window's tokens in pocket2.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/token_bounds.h"

namespace wb {

// One mark per main-table token index (1: in a window written in mode 1);
// grown as needed. The corpus cutter clears it before its run.
extern std::vector<uint8_t> pocket2;

// 1 with the line in out (out_size bytes, terminated); -1 with an empty
// line for a token outside the main table.
int get_context_string_UNFIXED(const TextToken* token, char* out, size_t out_size, uint8_t mode);

// A spaced em dash: blank or no-break space on both sides of the first
// 0x97, which is not the separator's first byte.
int has_space_m_space(const char* separator);
// The same, with a tab or a line break also allowed before the dash.
int has_m_space_space(const char* separator);
// The last of '.', else '?', '!', ':', ';' is followed by a line break, or
// by a blank that ends the separator.
int has_sent_end(const char* separator);
// The same test after the last '?'.
int has_sent_end_quest(const char* separator);

}  // namespace wb
