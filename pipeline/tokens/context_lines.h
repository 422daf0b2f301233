// One-line excerpts of the main text around a token, for report lines and
// logs. Both read the main token table only (sen_floorR up to sen_ndR and
// its guards); a token outside it gives -1 and an empty line.
//
// Pieces are cut: a separator to 15 bytes, a word to 39 (the marked word's
// 39 include its bars), the closing piece to 23 (get_context_string) or 3
// bytes. The line never passes out_size - 1 bytes and is always terminated.
#pragma once

#include <cstddef>

#include "foundation/token_bounds.h"

namespace wb {

inline constexpr size_t kContextLineSize = 1024;
// The callers' shared line buffer.
extern char gl_get_context_string[kContextLineSize];

// `left` words before and `right` after the token, widened to the borders
// of its sentence by at most five tokens each way (else to left + 2 and
// right + 2 words); the token written "|word|" when mark is set; with
// visible set, line breaks shown as 0xB6, form feeds 0xB7, tabs 0x9B,
// no-break blanks as blanks, runs of breaks squeezed to one and runs of
// blanks to two. Result 1, or -1 outside the main table.
int get_context_string(unsigned left, unsigned right, const TextToken* token, int mark, int visible,
                       char* out, size_t out_size = kContextLineSize);

// The token's sentence from its start (at most `left` words back) to at
// most four words after it; "\r\n" closes a sentence that goes on.
int get_context_string_sent(unsigned left, const TextToken* token, char* out,
                            size_t out_size = kContextLineSize);

}  // namespace wb
