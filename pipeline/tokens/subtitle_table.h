// The subtitle table of a subtitle text: the tokens of its subtitle lines,
// without the numbers and time lines, in sen_floorS / sen_ndS.
//
// A subtitle starts at the range's first token and at every token whose
// separator holds a blank line (two or more CR). Its lines start one token
// after the token whose separator is exactly " --> " (the end time) and
// run up to, not including, the next token whose separator holds a blank
// line. A subtitle without a time line gives nothing. The text's trailing
// separator (after its last word) is kept, so the last subtitle keeps its
// final marks.
//
// Separators: a token keeps its own, except the first line token of the
// text when it is the fourth token of the range ("1", start time, end
// time), which keeps only what follows the line break before it, and the
// first line token of every later subtitle, which gets the blank line that
// ended the previous subtitle followed by what follows its own last line
// break. So a line that starts with a dash or a quote keeps it.
#pragma once

#include <string>
#include <vector>

#include "foundation/token_bounds.h"

namespace wb {

struct SubtitleLineToken {
  const TextToken* token;  // the token of the range
  std::string separator;   // the separator the table gives it
};

// The line tokens of [first, end), in order.
std::vector<SubtitleLineToken> subtitle_line_tokens(const TextToken* first, const TextToken* end);

// Creates the subtitle table when needed, empties it and fills it with the
// line tokens of [first, end).
void fill_subtitle_table(const TextToken* first, const TextToken* end);

// For every token of [first, end): the separator the filled subtitle table
// gives it, or null for a token that is not in the table. The table must
// have been filled from this range.
std::vector<const char*> subtitle_separators(const TextToken* first, const TextToken* end);

// The table's tokens as separator and word, byte for byte (the text of the
// "NO_TIME_CODE" file).
std::string subtitle_table_text();

}  // namespace wb
