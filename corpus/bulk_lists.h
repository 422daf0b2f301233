// The bulk corpus lists as text: one sentence pair a line,
//   <English side><final mark> <Bulgarian side>[<final mark>]
// the English side made of "%03x.%03x_" (source text, sentence) and the
// words joined by "_". The start-up reader ends the program at a malformed
// line; this reader, for tools and checks, skips it and counts it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/list_store_types.h"

namespace wb {

// Why a line was refused.
enum class BulkLineFault {
  kNone,
  kNoBulgarian,      // no separator or nothing after it
  kBadStart,         // no key characters (or a lone mark) at its start
  kNoEnglishMark,    // the English side does not end with a final mark
  kBulgarianShort,   // fewer than two bytes of Bulgarian
  kControlByte,      // a NUL or control byte inside the line
  kTooLong,          // longer than kBulkLineMax
};
inline constexpr size_t kBulkLineMax = 2000;

// The fault of one line (without its line end) as the start-up reader
// would judge it, or kNone.
BulkLineFault bulk_line_fault(std::string_view line);

struct BulkList {
  std::vector<char> text;           // the lines, cut in place (moves keep it)
  std::vector<SentencePair> pairs;  // point into text
  long skipped = 0;                 // refused lines
  long faults[7] = {};              // by BulkLineFault
};

// Reads the bytes of one list (1251; CR LF or LF; "/" comment lines).
// Never ends the program; the pairs point into the returned text.
void read_bulk_list(std::string bytes, BulkList& out);

}  // namespace wb
